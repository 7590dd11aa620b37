#include "app/dialogs/typedfield.h"

#include "platform/prompt/qtprompt.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace zv {

namespace {

const char* const kLastStored = "zvLastStoredText";
const char* const kNoteName = "zvTypedNote";
const char* const kGateName = "zvTypedGate";
const char* const kLeftOutName = "zvLeftOutSinceFocus";
const char* const kLineGateName = "zvLineGate";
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

// What a box's field is, for the gate: kept on the box.
class Gate : public QObject
{
public:
    Gate(QWidget* box, FieldOfBox field, TypedKind kind, QString caption)
        : QObject(box), field(std::move(field)), kind(kind), caption(std::move(caption))
    {
        setObjectName(QString::fromLatin1(kGateName));
    }
    FieldOfBox field;
    TypedKind kind;
    QString caption;
    // The text goes into no file as text (a number, a search word): only control characters
    // are left out.
    bool controlsOnly = false;
};

Gate* gateOf(const QWidget* box)
{
    return box->findChild<Gate*>(QString::fromLatin1(kGateName), Qt::FindDirectChildrenOnly);
}

void setGate(QWidget* box, const FieldOfBox& field, TypedKind kind, const QString& caption, bool controlsOnly = false)
{
    Gate* gate = gateOf(box);
    if (gate) {
        gate->field = field;
        gate->kind = kind;
        gate->caption = caption;
    } else {
        gate = new Gate(box, field, kind, caption);
    }
    gate->controlsOnly = controlsOnly;
}

// The characters a box left out since it took the keyboard, for its field: the note names
// them all. Forgotten when the box takes the keyboard again (not after its own menu).
class LeftOut : public QObject
{
public:
    explicit LeftOut(QWidget* box) : QObject(box)
    {
        setObjectName(QString::fromLatin1(kLeftOutName));
        box->installEventFilter(this);
    }
    QString field;
    QStringList characters;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && watched == parent() &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            characters.clear();
        return false;
    }
};

// Shows the note of a take in the box, naming with its characters those left out before.
void noteTake(QWidget* box, const QString& field, const TypedTake& take, const QString& caption)
{
    auto* left = box->findChild<LeftOut*>(QString::fromLatin1(kLeftOutName), Qt::FindDirectChildrenOnly);
    if (!left)
        left = new LeftOut(box);
    if (left->field != field) {
        left->field = field;
        left->characters.clear();
    }
    for (const QString& character : take.left)
        if (!left->characters.contains(character))
            left->characters.append(character);
    ShowTypedNote(box, TypedNote(field, left->characters, take.cut), caption);
}

// A box whose text has lines (any but a line edit): a line break is part of what it takes.
bool takesLines(const QWidget* box)
{
    return !qobject_cast<const QLineEdit*>(box);
}

// How the note names a control character, which has no glyph of its own.
QString controlCharacterName(QChar c)
{
    if (c == QLatin1Char('\t'))
        return QStringLiteral("タブ");
    if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
        return QStringLiteral("改行");
    return QStringLiteral("制御文字 U+") +
           QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// given without its control characters (an escape, a NUL...), line breaks kept where lines is
// set; the names of those left out are added to left, each once. A tab between two characters
// of a line becomes a space, as the columns pasted from a table stay apart (each tab of a run
// one, so that an empty column stays one); one at the start or the end of a line, with nothing
// to part, is left out. textBefore, textAfter: the line given goes into has text before it,
// after it (a paste into the middle of a line). cursor, where given, is a position in given moved
// to the same place in what is kept.
QString withoutControlCharacters(const QString& given, bool lines, QStringList& left, qsizetype* cursor = nullptr,
                                 bool textBefore = false, bool textAfterIt = false)
{
    // textAfter[i]: a character of text comes at i or after it on its line (the control
    // characters on the way left out).
    std::vector<bool> textAfter(size_t(given.size()) + 1, textAfterIt);
    for (qsizetype i = given.size() - 1; i >= 0; --i) {
        const QChar c = given.at(i);
        textAfter[size_t(i)] = !isLineBreak(c) && (c.category() != QChar::Other_Control || textAfter[size_t(i) + 1]);
    }
    QString kept;
    kept.reserve(given.size());
    qsizetype keptCursor = -1;
    for (qsizetype i = 0; i < given.size(); ++i) {
        if (cursor && i == *cursor)
            keptCursor = kept.size();
        const QChar c = given.at(i);
        const bool lineBreak = isLineBreak(c);
        if (lineBreak)
            textBefore = false;
        if (c.category() != QChar::Other_Control) {
            kept += c;
            textBefore = true;
            continue;
        }
        if (lines && lineBreak) {
            kept += c;
            continue;
        }
        if (c == QLatin1Char('\t') && textBefore && textAfter[size_t(i) + 1]) {
            kept += QLatin1Char(' ');
            continue;
        }
        const QString name = controlCharacterName(c);
        if (!left.contains(name))
            left.append(name);
    }
    if (cursor)
        *cursor = keptCursor < 0 ? kept.size() : keptCursor;
    return kept;
}

// Whether text stands on the line next to a place in a box's text: in before (the text up to
// the place) or in after (the text from it).
bool textOnLineBefore(const QString& before)
{
    for (qsizetype i = before.size() - 1; i >= 0; --i) {
        if (isLineBreak(before.at(i)))
            return false;
        if (before.at(i).category() != QChar::Other_Control)
            return true;
    }
    return false;
}

bool textOnLineAfter(const QString& after)
{
    for (const QChar c : after) {
        if (isLineBreak(c))
            return false;
        if (c.category() != QChar::Other_Control)
            return true;
    }
    return false;
}

// What a box's field keeps of its text (TakeTypedText), its control characters left out too and
// named first.
TypedTake takeInBox(const QWidget* box, const QString& field, const QString& text, qsizetype cursor,
                    const QString& lastKept, TypedKind kind)
{
    QStringList controls;
    qsizetype at = cursor;
    const QString plain = withoutControlCharacters(text, takesLines(box), controls, &at);
    TypedTake take = TakeTypedText(field, plain, at, lastKept, kind);
    if (controls.isEmpty())
        return take;
    for (const QString& character : std::as_const(take.left))
        if (!controls.contains(character))
            controls.append(character);
    take.left = controls;
    take.note = TypedNote(field, take.left, take.cut);
    return take;
}

// The gate: what of given a box takes in place of its selection [start, end) of text, the note
// shown for what it leaves out: the control characters (but the line breaks of a box of lines)
// and what the field's file cannot hold. A box with no field (or not showing) takes it all.
QString admitted(QWidget* box, const QString& text, qsizetype start, qsizetype end, const QString& given)
{
    const Gate* gate = gateOf(box);
    if (!gate || !box->isVisible())
        return given;
    const QString field = gate->field();
    if (field.isEmpty())
        return given;
    // A tab is judged on the line it goes into, as the check after a change judges it.
    const QString before = text.left(start);
    const QString after = text.mid(end);
    QStringList controls;
    const QString plain = withoutControlCharacters(given, takesLines(box), controls, nullptr, textOnLineBefore(before),
                                                   textOnLineAfter(after));
    if (gate->controlsOnly) {
        if (!controls.isEmpty()) {
            TypedTake take;
            take.left = controls;
            noteTake(box, field, take, gate->caption);
        }
        return plain;
    }
    TypedTake take = TakeTypedText(field, before + plain + after, start + plain.size(), text, gate->kind);
    if (take.note.isEmpty() && controls.isEmpty())
        return plain;
    for (const QString& character : std::as_const(take.left))
        if (!controls.contains(character))
            controls.append(character);
    take.left = controls;
    noteTake(box, field, take, gate->caption);
    if (take.note.isEmpty())
        return plain;
    // What is left of what was given between what was there; where the box held a text it
    // cannot store (opened with it), only the characters that cannot be stored go.
    if (take.kept.size() >= before.size() + after.size() && take.kept.startsWith(before) && take.kept.endsWith(after))
        return take.kept.mid(before.size(), take.kept.size() - before.size() - after.size());
    return withoutUnstorableCharacters(plain, gate->kind);
}

// A Tab typed into a box of lines whose text goes into a file moves the keyboard on, as in a
// line edit, rather than putting a tab into the text. (A grid's cell editor moves to the next
// cell before the box sees the key.)
bool tabLeavesBox(const QWidget* box, const QKeyEvent* event, bool readOnly)
{
    if ((event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab) || readOnly ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const Gate* gate = gateOf(box);
    return gate && !gate->field().isEmpty();
}

bool tabForward(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier);
}

// Parts the line edit's undo steps at its cursor: QLineEdit merges an insert into the keys typed
// before it, and only a move of the cursor parts them (its own paste does so inside). The
// selection is left as it was.
void partUndoSteps(QLineEdit* box)
{
    if (box->text().isEmpty())
        return;
    const int cursor = box->cursorPosition();
    const bool selected = box->hasSelectedText();
    const int start = box->selectionStart();
    const int end = box->selectionEnd();
    box->setCursorPosition(cursor > 0 ? cursor - 1 : cursor + 1);
    box->setCursorPosition(cursor);
    if (selected)
        box->setSelection(cursor == start ? end : start, cursor == start ? start - end : end - start);
}

// A paste or a drop into a line edit, in place of its selection: one undo step of its own, as
// the box's own paste is.
void insertAsOneStep(QLineEdit* box, const QString& text)
{
    partUndoSteps(box);
    box->insert(text);
    partUndoSteps(box);
}

// A key's text that goes into the box (not an editing key's control character).
bool typesText(const QKeyEvent* event)
{
    const QString text = event->text();
    return !text.isEmpty() &&
           std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

// A key through the gate, given the box's text and selected range [start, end): true where the
// gate took it (the box given what is left of it, if anything), false where the box takes the
// key as it is.
bool keyThroughGate(QWidget* box, QKeyEvent* event, const QString& text, qsizetype start, qsizetype end,
                    const std::function<void(QKeyEvent*)>& base)
{
    if (!typesText(event) || event->matches(QKeySequence::Paste))
        return false;
    const QString kept = admitted(box, text, start, end, event->text());
    if (kept == event->text())
        return false;
    if (!kept.isEmpty()) {
        QKeyEvent taken(event->type(), event->key(), event->modifiers(), kept, event->isAutoRepeat(),
                        ushort(event->count()));
        base(&taken);
    }
    event->accept();
    return true;
}

// An input method's commit through the gate: true where the gate took it (the box given what
// is left of it), false where the box takes the event as it is.
bool commitThroughGate(QWidget* box, QInputMethodEvent* event, const QString& text, qsizetype start, qsizetype end,
                       const std::function<void(QInputMethodEvent*)>& base)
{
    const QString commit = event->commitString();
    const QString kept = commit.isEmpty() ? commit : admitted(box, text, start, end, commit);
    if (kept == commit)
        return false;
    QInputMethodEvent taken(event->preeditString(), event->attributes());
    taken.setCommitString(kept, event->replacementStart(), event->replacementLength());
    base(&taken);
    event->accept();
    return true;
}

template <class Edit> void insertThroughGate(Edit* box, const QMimeData* source)
{
    const QString given = GivenPlainText(source);
    if (given.isEmpty())
        return;
    QTextCursor cursor = box->textCursor();
    const QString kept = admitted(box, box->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), given);
    if (kept.isEmpty())
        return;
    // One undo step of its own, as the box's own paste is: a bare insert would merge into the
    // keys typed before it.
    cursor.beginEditBlock();
    cursor.insertText(kept);
    cursor.endEditBlock();
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

template <class Ops, class Box>
QString acceptInBox(Box* box, const QString& field, TypedKind kind, const QString& caption)
{
    const TypedTake take =
        takeInBox(box, field, Ops::text(box), Ops::cursor(box), box->property(kLastStored).toString(), kind);
    box->setProperty(kLastStored, take.kept);
    if (!take.note.isEmpty()) {
        {
            const QSignalBlocker blocker(box);
            Ops::set(box, take.kept, int(take.cursor));
        }
        noteTake(box, field, take, caption);
    }
    return StoredFormOf(take.kept, kind);
}

template <class Ops, class Box, class Signal>
void acceptAsTyped(Box* box, Signal changed, const FieldOfBox& field, TypedKind kind, const QString& caption)
{
    setGate(box, field, kind, caption);
    QObject::connect(box, changed, box, [=] {
        const QString name = field();
        if (!box->isVisible() || name.isEmpty()) {
            box->setProperty(kLastStored, Ops::text(box));
            return;
        }
        acceptInBox<Ops>(box, name, kind, caption);
    });
}

// The window the note goes with: the box's own (a box may be a window itself).
QWidget* noteParent(QWidget* box)
{
    return box->window();
}

// A note: a window of its own that hides with the window it goes with.
class NoteLabel : public QLabel
{
public:
    explicit NoteLabel(QWidget* window) : QLabel(window, Qt::ToolTip | Qt::FramelessWindowHint)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::Hide)
            hide();
        return false;
    }
};

// Where the line being typed is, on the screen: a text box's cursor line, a line edit whole.
QRect typingLine(QWidget* box)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return QRect(plain->viewport()->mapToGlobal(plain->cursorRect().topLeft()), plain->cursorRect().size());
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return QRect(rich->viewport()->mapToGlobal(rich->cursorRect().topLeft()), rich->cursorRect().size());
    return QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
}

QLabel* noteOf(const QWidget* box)
{
    // One note for a window: the note of a box that was last taken.
    return noteParent(const_cast<QWidget*>(box))
        ->findChild<QLabel*>(QString::fromLatin1(kNoteName), Qt::FindDirectChildrenOnly);
}

// The line edits' ways in, shared by TypedLineEdit and a plain line edit's gate.

// The selected range of a line edit, or its cursor.
std::pair<qsizetype, qsizetype> lineSelection(const QLineEdit* box)
{
    if (box->hasSelectedText())
        return {box->selectionStart(), box->selectionEnd()};
    return {box->cursorPosition(), box->cursorPosition()};
}

// Pastes the clipboard (or the selection) into a line edit through the gate.
void pasteIntoLine(QLineEdit* box, bool selection)
{
    if (box->isReadOnly())
        return;
    const QString given = GivenPlainText(
        QGuiApplication::clipboard()->mimeData(selection ? QClipboard::Selection : QClipboard::Clipboard));
    if (given.isEmpty())
        return;
    const auto [start, end] = lineSelection(box);
    const QString kept = admitted(box, box->text(), start, end, given);
    if (!kept.isEmpty())
        insertAsOneStep(box, kept);
}

// A key into a line edit: the paste keys paste through the gate, a key's text goes through it.
// True where the key was taken here, false where the box takes it as it is.
bool keyIntoLine(QLineEdit* box, QKeyEvent* event, const std::function<void(QKeyEvent*)>& base)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoLine(box, false);
        event->accept();
        return true;
    }
    const auto [start, end] = lineSelection(box);
    return keyThroughGate(box, event, box->text(), start, end, base);
}

bool commitIntoLine(QLineEdit* box, QInputMethodEvent* event, const std::function<void(QInputMethodEvent*)>& base)
{
    const auto [start, end] = lineSelection(box);
    return commitThroughGate(box, event, box->text(), start, end, base);
}

// A middle click pastes the selection through the gate, where the system has one.
bool middleClickIntoLine(QLineEdit* box, QMouseEvent* event)
{
    if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    pasteIntoLine(box, true);
    event->accept();
    return true;
}

// A drop through the gate; a move of the box's own text is the box's own business (false).
bool dropIntoLine(QLineEdit* box, QDropEvent* event)
{
    if (event->source() == box || box->isReadOnly())
        return false;
    const QString given = GivenPlainText(event->mimeData());
    if (given.isEmpty()) {
        event->ignore();
        return true;
    }
    box->deselect();
    box->setCursorPosition(box->cursorPositionAt(event->position().toPoint()));
    const QString kept = admitted(box, box->text(), box->cursorPosition(), box->cursorPosition(), given);
    if (!kept.isEmpty())
        insertAsOneStep(box, kept);
    event->acceptProposedAction();
    box->setFocus(Qt::MouseFocusReason);
    return true;
}

// The line edit's own menu, its paste through the gate.
void showLineMenu(QLineEdit* box, QContextMenuEvent* event)
{
    QMenu* menu = box->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste, known by Qt's own text for it (its actions have no names).
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* paste : menu->actions()) {
        if (!paste->text().startsWith(pasteText))
            continue;
        paste->disconnect();
        QObject::connect(paste, &QAction::triggered, box, [box] { pasteIntoLine(box, false); });
    }
    menu->popup(event->globalPos());
}

// The gate on a line edit made elsewhere (an input box's): its events are taken before the
// box sees them, as TypedLineEdit takes them; what the gate lets through is handed on.
class LineGate : public QObject
{
public:
    explicit LineGate(QLineEdit* box) : QObject(box), m_box(box)
    {
        setObjectName(QString::fromLatin1(kLineGateName));
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_box || m_handingOn)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyIntoLine(m_box, static_cast<QKeyEvent*>(event), [this](QKeyEvent* e) { handOn(e); });
        case QEvent::InputMethod:
            return commitIntoLine(m_box, static_cast<QInputMethodEvent*>(event),
                                  [this](QInputMethodEvent* e) { handOn(e); });
        case QEvent::MouseButtonRelease:
            return !m_box->isReadOnly() && middleClickIntoLine(m_box, static_cast<QMouseEvent*>(event));
        case QEvent::Drop:
            return dropIntoLine(m_box, static_cast<QDropEvent*>(event));
        case QEvent::ContextMenu:
            showLineMenu(m_box, static_cast<QContextMenuEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    void handOn(QEvent* event)
    {
        m_handingOn = true;
        QCoreApplication::sendEvent(m_box, event);
        m_handingOn = false;
    }

    QLineEdit* m_box;
    bool m_handingOn = false;
};

} // namespace

QString GivenPlainText(const QMimeData* source)
{
    if (!source)
        return {};
    if (source->hasText())
        return source->text();
    if (source->hasHtml())
        return QTextDocumentFragment::fromHtml(source->html()).toPlainText();
    return {};
}

TypedPlainTextEdit::TypedPlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool TypedPlainTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasText() || source->hasHtml());
}

void TypedPlainTextEdit::insertFromMimeData(const QMimeData* source)
{
    insertThroughGate(this, source);
}

void TypedPlainTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (tabLeavesBox(this, event, isReadOnly())) {
        QAbstractScrollArea::focusNextPrevChild(tabForward(event));
        event->accept();
        return;
    }
    const QTextCursor cursor = textCursor();
    if (!keyThroughGate(this, event, toPlainText(), cursor.selectionStart(), cursor.selectionEnd(),
                        [this](QKeyEvent* e) { QPlainTextEdit::keyPressEvent(e); }))
        QPlainTextEdit::keyPressEvent(event);
}

void TypedPlainTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QTextCursor cursor = textCursor();
    if (!commitThroughGate(this, event, toPlainText(), cursor.selectionStart(), cursor.selectionEnd(),
                           [this](QInputMethodEvent* e) { QPlainTextEdit::inputMethodEvent(e); }))
        QPlainTextEdit::inputMethodEvent(event);
}

TypedTextEdit::TypedTextEdit(QWidget* parent) : QTextEdit(parent) {}

bool TypedTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasText() || source->hasHtml());
}

void TypedTextEdit::insertFromMimeData(const QMimeData* source)
{
    insertThroughGate(this, source);
}

void TypedTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (tabLeavesBox(this, event, isReadOnly())) {
        QAbstractScrollArea::focusNextPrevChild(tabForward(event));
        event->accept();
        return;
    }
    const QTextCursor cursor = textCursor();
    if (!keyThroughGate(this, event, toPlainText(), cursor.selectionStart(), cursor.selectionEnd(),
                        [this](QKeyEvent* e) { QTextEdit::keyPressEvent(e); }))
        QTextEdit::keyPressEvent(event);
}

void TypedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QTextCursor cursor = textCursor();
    if (!commitThroughGate(this, event, toPlainText(), cursor.selectionStart(), cursor.selectionEnd(),
                           [this](QInputMethodEvent* e) { QTextEdit::inputMethodEvent(e); }))
        QTextEdit::inputMethodEvent(event);
}

TypedLineEdit::TypedLineEdit(QWidget* parent) : QLineEdit(parent) {}

TypedLineEdit::TypedLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void TypedLineEdit::pasteFrom(bool selection)
{
    pasteIntoLine(this, selection);
}

void TypedLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!keyIntoLine(this, event, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); }))
        QLineEdit::keyPressEvent(event);
}

void TypedLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!commitIntoLine(this, event, [this](QInputMethodEvent* e) { QLineEdit::inputMethodEvent(e); }))
        QLineEdit::inputMethodEvent(event);
}

void TypedLineEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!middleClickIntoLine(this, event))
        QLineEdit::mouseReleaseEvent(event);
}

void TypedLineEdit::dropEvent(QDropEvent* event)
{
    if (!dropIntoLine(this, event))
        QLineEdit::dropEvent(event);
}

void TypedLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    showLineMenu(this, event);
}

void GateLineEdit(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption, bool controlsOnly)
{
    setGate(
        box, [field] { return field; }, kind, caption, controlsOnly);
    if (!box->findChild<LineGate*>(QString::fromLatin1(kLineGateName), Qt::FindDirectChildrenOnly))
        new LineGate(box);
}

void InstallTypedInputBoxes()
{
    setInputFieldGate([](QLineEdit* field, const InputBoxRequest& request) {
        // A box whose answer is stored as no text is named by its title in the note.
        const QString caption = field->window()->windowTitle();
        const bool stored = !request.field.isEmpty();
        GateLineEdit(field, stored ? request.field : caption,
                     request.fileName ? TypedKind::FileName : TypedKind::FreeText, caption, !stored);
    });
}

void SetTypedField(QWidget* box, const QString& field, TypedKind kind, const QString& caption)
{
    setGate(
        box, [field] { return field; }, kind, caption);
}

std::optional<QString> AcceptTypedText(QLineEdit* box, const QString& field, TypedKind kind, const QString& caption)
{
    setGate(
        box, [field] { return field; }, kind, caption);
    return acceptInBox<LineBox>(box, field, kind, caption);
}

std::optional<QString> AcceptTypedText(QPlainTextEdit* box, const QString& field, TypedKind kind,
                                       const QString& caption)
{
    setGate(
        box, [field] { return field; }, kind, caption);
    return acceptInBox<PlainBox>(box, field, kind, caption);
}

QString AcceptTypedText(QWidget* box, const QString& field, const QString& text, TypedKind kind, const QString& caption)
{
    const TypedTake take = takeInBox(box, field, text, text.size(), QString(), kind);
    if (!take.note.isEmpty() && box)
        noteTake(box, field, take, caption);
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
    QWidget* window = noteParent(box);
    QLabel* label = noteOf(box);
    if (!label) {
        // A note window of its own, never activated, taking no focus and letting clicks
        // through; it goes with its window.
        label = new NoteLabel(window);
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

    // Outside the window, where it covers nothing of it: under it, or above it where the
    // screen ends; a window that leaves no room (full screen) has it at its edge away from
    // the line being typed.
    const QRect screen = (window->screen() ? window->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QRect inner(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QPoint boxAt = box->mapToGlobal(QPoint(0, 0));
    const int width = std::min(std::max(box->width(), 280), screen.width());
    label->setFixedWidth(width);
    label->adjustSize();
    const int height = label->height();
    int y = frame.bottom() + 1;
    if (y + height > screen.bottom() + 1) {
        y = frame.top() - height;
        if (y < screen.top())
            y = typingLine(box).center().y() > inner.center().y() ? inner.top() : inner.bottom() + 1 - height;
    }
    const int x = std::clamp(boxAt.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - width));
    label->move(x, std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - height)));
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
