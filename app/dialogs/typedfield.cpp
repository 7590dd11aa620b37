#include "app/dialogs/typedfield.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace zv {

namespace {

const char* const kLastStored = "zvLastStoredText";
const char* const kNoteName = "zvTypedNote";
// Long enough to read the note after the keys that follow.
constexpr int kNoteMilliseconds = 8000;

// Sets a text document to kept, giving the cursor at cursor. Where kept is what is left of its
// text with characters taken out, only those are taken out, so that the document keeps its
// formats (a caption's centring) and its undo steps.
QTextCursor setDocumentText(QTextDocument* document, const QString& kept, int cursor)
{
    const QString from = document->toPlainText();
    QList<std::pair<int, int>> gone; // runs of characters to take out: start, end
    qsizetype k = 0;
    for (int i = 0; i < from.size(); ++i) {
        if (k < kept.size() && from.at(i) == kept.at(k)) {
            ++k;
        } else if (!gone.isEmpty() && gone.last().second == i) {
            gone.last().second = i + 1;
        } else {
            gone.append({i, i + 1});
        }
    }
    QTextCursor c(document);
    c.beginEditBlock();
    if (k == kept.size()) {
        for (auto run = gone.crbegin(); run != gone.crend(); ++run) {
            c.setPosition(run->first);
            c.setPosition(run->second, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }
    } else {
        c.select(QTextCursor::Document);
        c.insertText(kept);
    }
    c.endEditBlock();
    c.setPosition(cursor);
    return c;
}

// The text and cursor of the kinds of box, read and set alike.
struct PlainBox
{
    static QString text(const QPlainTextEdit* b) { return b->toPlainText(); }
    static int cursor(const QPlainTextEdit* b) { return b->textCursor().position(); }
    static void set(QPlainTextEdit* b, const QString& text, int cursor)
    {
        b->setTextCursor(setDocumentText(b->document(), text, cursor));
    }
};

struct RichBox
{
    static QString text(const QTextEdit* b) { return b->toPlainText(); }
    static int cursor(const QTextEdit* b) { return b->textCursor().position(); }
    static void set(QTextEdit* b, const QString& text, int cursor)
    {
        b->setTextCursor(setDocumentText(b->document(), text, cursor));
    }
};

struct LineBox
{
    static QString text(const QLineEdit* b) { return b->text(); }
    static int cursor(const QLineEdit* b) { return b->cursorPosition(); }
    static void set(QLineEdit* b, const QString& text, int cursor)
    {
        b->setText(text);
        b->setCursorPosition(cursor);
    }
};

template <class Ops, class Box>
QString acceptInBox(Box* box, const QString& field, TypedKind kind, const QString& caption)
{
    const TypedTake take =
        TakeTypedText(field, Ops::text(box), Ops::cursor(box), box->property(kLastStored).toString(), kind);
    box->setProperty(kLastStored, take.kept);
    if (!take.note.isEmpty()) {
        {
            const QSignalBlocker blocker(box);
            Ops::set(box, take.kept, int(take.cursor));
        }
        ShowTypedNote(box, take.note, caption);
    }
    return StoredFormOf(take.kept, kind);
}

template <class Ops, class Box, class Signal>
void acceptAsTyped(Box* box, Signal changed, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    QObject::connect(box, changed, box, [=] {
        const QString name = field();
        if (!box->isVisible() || name.isEmpty()) {
            box->setProperty(kLastStored, Ops::text(box));
            return;
        }
        acceptInBox<Ops>(box, name, kind, caption);
    });
}

// The window the note shows in: the box's own, or beside a box that is a window itself.
QWidget* noteParent(QWidget* box)
{
    return box->isWindow() ? box : box->window();
}

QLabel* noteOf(const QWidget* box)
{
    // One note for a window: the note of a box that was last taken.
    return noteParent(const_cast<QWidget*>(box))
        ->findChild<QLabel*>(QString::fromLatin1(kNoteName), Qt::FindDirectChildrenOnly);
}

} // namespace

std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption)
{
    return acceptInBox<LineBox>(box, field, kind, caption);
}

std::optional<QString> AcceptTypedText(QPlainTextEdit* box, const QString& field, TypedKind kind,
                                       const QString& caption)
{
    return acceptInBox<PlainBox>(box, field, kind, caption);
}

QString AcceptTypedText(QWidget* box, const QString& field, const QString& text, TypedKind kind, const QString& caption)
{
    const TypedTake take = TakeTypedText(field, text, text.size(), QString(), kind);
    if (!take.note.isEmpty() && box)
        ShowTypedNote(box, take.note, caption);
    return StoredFormOf(take.kept, kind);
}

void RefuseUnstorableAsTyped(QPlainTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    acceptAsTyped<PlainBox>(box, &QPlainTextEdit::textChanged, field, kind, caption);
}

void RefuseUnstorableAsTyped(QTextEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    acceptAsTyped<RichBox>(box, &QTextEdit::textChanged, field, kind, caption);
}

void RefuseUnstorableAsTyped(QLineEdit* box, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    acceptAsTyped<LineBox>(box, &QLineEdit::textChanged, field, kind, caption);
}

void ShowTypedNote(QWidget* box, const QString& note, const QString& caption)
{
    QLabel* label = noteOf(box);
    if (!label) {
        // A window box gets a note window of its own that is never activated; any other
        // a label over its window, which takes no focus and lets clicks through.
        label = box->isWindow() ? new QLabel(box, Qt::ToolTip | Qt::FramelessWindowHint) : new QLabel(noteParent(box));
        label->setObjectName(QString::fromLatin1(kNoteName));
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setFocusPolicy(Qt::NoFocus);
        label->setWordWrap(true);
        label->setMargin(3);
        label->setFrameShape(QFrame::Box);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setAutoFillBackground(true);
        auto* timer = new QTimer(label);
        timer->setSingleShot(true);
        timer->setObjectName(QStringLiteral("zvTypedNoteTimer"));
        QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    }
    label->setAccessibleName(caption);
    label->setText(note);

    // Under the box; where the window ends first, over the foot of a tall box (a text area
    // filling its window) or else above it; never wider than the window.
    QWidget* window = noteParent(box);
    const int width = std::clamp(box->width(), 200, std::max(200, window->width()));
    label->setFixedWidth(width);
    label->adjustSize();
    QPoint at;
    if (box->isWindow()) {
        at = box->mapToGlobal(QPoint(0, box->height()));
    } else {
        const QPoint top = box->mapTo(window, QPoint(0, 0));
        at = QPoint(top.x(), top.y() + box->height());
        if (at.y() + label->height() > window->height())
            at.setY(box->height() >= 3 * label->height() ? top.y() + box->height() - label->height()
                                                         : std::max(0, top.y() - label->height()));
        at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - label->width())));
    }
    label->move(at);
    label->show();
    label->raise();
    label->findChild<QTimer*>(QStringLiteral("zvTypedNoteTimer"))->start(kNoteMilliseconds);
}

QString ShownTypedNote(const QWidget* box)
{
    const QLabel* label = noteOf(box);
    return label && label->isVisible() ? label->text() : QString();
}

} // namespace zv
