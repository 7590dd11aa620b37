/*
 * Makes a logo image file for the album. The dialog holds the logo's text, font, colours, line
 * spacing, file name and file type, and redraws a fixed-size preview (150 x 42 for the thumbnail
 * page, 72 x 72 for the display page) whenever one of them changes. Typed text reaches the logo
 * only when Enter is pressed, through the event filter and takeText. render measures each line's
 * painted ink, lets LayoutLogo centre the block and paints it; repaintLogo adds the green outline
 * and keeps the block's size, which create checks first. A successful create writes the file into
 * SaveFolder, counts it in PdsLogoN when one is given, sets m_Saved and accepts.
 */
#include "app/web/exhibition/editor/frmPDSLogo.h"

#include "app/dialogs/typedfield.h"
#include "app/foundation/enterkey.h"
#include "app/foundation/typedtext.h"
#include "platform/controls/choiceservice.h"
#include "platform/fs/pathjoin.h"
#include "platform/fs/regularfile.h"
#include "platform/fs/safewrite.h"
#include "platform/imaging/imagesave.h"
#include "platform/picturebox/textlines.h"
#include "platform/prompt/prompt.h"
#include "platform/text/crlf.h"
#include "platform/text/fontalias.h"
#include "platform/text/rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace zv {

namespace {

const QString kCheckTitle = QStringLiteral("パラメターチェク");

QColor colourOf(int32_t c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Half-to-even rounding, used for every pixel value here: 2.5 gives 2 and 3.5 gives 4.
int nearest(double v)
{
    return int(roundHalfEven(v));
}

} // namespace

// Strips trailing ASCII spaces, ideographic spaces and CR LF pairs in any mix, repeating until
// none is left at the end. A lone trailing CR or LF stays.
QString TrimLogoText(const QString& text)
{
    QString t = text;
    for (;;) {
        if (t.endsWith(QLatin1Char(' ')) || t.endsWith(QChar(0x3000)))
            t.chop(1);
        else if (t.size() >= 2 && t.endsWith(kCrLf))
            t.chop(2);
        else
            break;
    }
    return t;
}

// Each line is measured once by the caller's measure and rounded. The block is as wide as the
// widest line and as tall as all lines plus lineSpacing between each pair; lineSpacing may be
// negative. Example: lines of 40 x 22 and 30 x 22, spacing 0, on 72 x 72 give a 40 x 44 block,
// line tops (16,14) and (21,36), and X 16, Y 14.
LogoLayout LayoutLogo(const QString& text, QSize surface, int lineSpacing,
                      const std::function<QSizeF(const QString&)>& measure)
{
    LogoLayout out;
    const QString t = TrimLogoText(text);
    // Text that is empty after trimming gives no lines, and every other field keeps LogoLayout's
    // defaults.
    if (t.isEmpty())
        return out;
    out.lines = t.split(kCrLf);
    std::vector<QSize> sizes;
    for (const QString& line : out.lines) {
        const QSizeF s = measure(line);
        sizes.emplace_back(nearest(s.width()), nearest(s.height()));
        out.blockWidth = std::max(out.blockWidth, sizes.back().width());
        out.blockHeight += sizes.back().height();
    }
    out.blockHeight += lineSpacing * int(out.lines.size() - 1);
    // A block larger than the surface gives negative positions, so it overflows equally on both
    // sides.
    int y = nearest((surface.height() - out.blockHeight) / 2.0);
    for (size_t i = 0; i < sizes.size(); ++i) {
        out.tops.emplace_back(nearest((surface.width() - sizes[i].width()) / 2.0), y);
        y += sizes[i].height() + lineSpacing;
    }
    out.X = nearest((surface.width() - out.blockWidth) / 2.0);
    out.Y = nearest((surface.height() - out.blockHeight) / 2.0);
    return out;
}

// An empty result means the name is accepted; otherwise the result is the message to show.
QString LogoFileNameProblem(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("ファイル名が不適当です。") + kCrLf + QStringLiteral("変更してください。");
    // The logo joins the album's pictures, whose names the information files hold in CP932.
    if (!IsStorableTypedText(name, TypedKind::FileName))
        return UnstorableTextMessage(QStringLiteral("ロゴファイル名"), name);
    return {};
}

frmPDSLogo::frmPDSLogo(LogoInput& input, QWidget* parent) : QDialog(parent), m_in(input)
{
    setObjectName(QStringLiteral("frmPDSLogo"));
    // The thumbnail variant differs in size, default file name (pic-PicN instead of pic-(PicN +
    // 1)), default text (one line instead of two) and font size.
    const bool thumb = m_in.ThumbDispSel;
    setWindowTitle(thumb ? QStringLiteral("サムネールページ用ロゴファイル作成")
                         : QStringLiteral("表示ページ用ロゴファイル作成"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    m_size = thumb ? QSize(150, 42) : QSize(72, 72);
    m_LogoFileName = QStringLiteral("pic-") + QString::number(thumb ? m_in.PicN : m_in.PicN + 1);
    m_LogoText = thumb ? QStringLiteral("ロゴ Logo") : QStringLiteral("ロゴ") + kCrLf + QStringLiteral("Logo");
    m_LogoFontSize = thumb ? 20 : 22;
    m_LogoFontName = QStringLiteral("HGS創英角ﾎﾟｯﾌﾟ体");

    auto* grid = new QGridLayout(this);
    const char* captions[] = {"作成", "キャンセル", "ヘルプ"};
    auto* top = new QHBoxLayout;
    std::array<QPushButton*, 3> command{};
    for (int i = 0; i < 3; ++i) {
        command[size_t(i)] = new QPushButton(QString::fromUtf8(captions[i]), this);
        command[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        command[size_t(i)]->setAutoDefault(false);
        top->addWidget(command[size_t(i)]);
    }
    grid->addLayout(top, 0, 0, 1, 3);
    connect(command[0], &QPushButton::clicked, this, &frmPDSLogo::create);
    connect(command[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(command[2], &QPushButton::clicked, this, [this] {
        const QString size = m_in.ThumbDispSel
                                 ? QStringLiteral("サイズが150×42ピクセルのサムネールページ用ロゴを作成できます。")
                                 : QStringLiteral("サイズが72×72ピクセルの表示用ページのロゴを作成できます。");
        const QStringList parts{
            size,
            QString(),
            QStringLiteral("　先ず「文字入力」の部分をクリックして、ロゴの文字をキーインしてください。"),
            QStringLiteral("Enterキーを押すと「作成されるロゴ」の部分に表示されます。２段以上"),
            QStringLiteral("にしたい場合にはEnterキーで改行を入れてください。"),
            QStringLiteral("　フォント、文字色、背景色、行間補正を調節して満足なロゴに仕上げてく"),
            QStringLiteral("ださい。"),
            QStringLiteral("　ファイル形式は、gif, png, jpg, bmp が選択できます。"),
            QStringLiteral("　---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ----　"),
            QStringLiteral("　ファイル形式が、gif, png の場合には、白が透明色になります。"),
            QStringLiteral("透明にしたくない場合には、「白の背景を透明にする」のチェックを"),
            QStringLiteral("クリックして外してください。"),
            QStringLiteral("　---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ---- ----　"),
            QStringLiteral("　ファイル名を入力して、作成をクリックすれば出来上がります。"),
            QString(),
            QStringLiteral("　作成されるロゴの緑の線は文字の範囲を表しています。文字サイズや"),
            QStringLiteral("行間補正を調節して範囲をはみ出さないようにしてください。")};
        msgBox(parts.join(kCrLf), MsgButtons::OK, windowTitle());
    });

    auto* font = new QPushButton(QStringLiteral("フォント設定"), this);
    font->setObjectName(QStringLiteral("Command2"));
    auto* textColour = new QPushButton(QStringLiteral("文字色設定"), this);
    textColour->setObjectName(QStringLiteral("Command3"));
    auto* backColour = new QPushButton(QStringLiteral("背景色設定"), this);
    backColour->setObjectName(QStringLiteral("Command5"));
    grid->addWidget(font, 1, 0);
    grid->addWidget(textColour, 2, 0);
    grid->addWidget(backColour, 3, 0);
    connect(font, &QPushButton::clicked, this, [this] {
        FontChoice initial;
        initial.name = m_LogoFontName;
        initial.size = m_LogoFontSize;
        initial.bold = m_bold;
        initial.italic = m_italic;
        initial.underline = m_underline;
        if (const auto chosen = choices().chooseFont(initial, QStringLiteral("フォント設定"), this)) {
            m_LogoFontName = chosen->name;
            // The chosen size is rounded half-to-even to whole points.
            m_LogoFontSize = nearest(chosen->size);
            m_bold = chosen->bold;
            m_italic = chosen->italic;
            m_underline = chosen->underline;
            repaintLogo();
        }
    });
    connect(textColour, &QPushButton::clicked, this, [this] {
        if (const auto c = choices().chooseColour(m_LogoTextColor, QStringLiteral("文字色設定"), this)) {
            m_LogoTextColor = *c;
            repaintLogo();
        }
    });
    connect(backColour, &QPushButton::clicked, this, [this] {
        if (const auto c = choices().chooseColour(m_LogoBackColor, QStringLiteral("背景色設定"), this)) {
            m_LogoBackColor = *c;
            repaintLogo();
        }
    });

    grid->addWidget(new QLabel(QStringLiteral("文字入力"), this), 1, 1, 1, 2, Qt::AlignCenter);
    Text1 = new TypedPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaximumHeight(60);
    Text1->installEventFilter(this);
    // The editor uses bare LF while the logo text uses CR LF; takeText converts back the other
    // way.
    Text1->setPlainText(QString(m_LogoText).replace(kCrLf, QStringLiteral("\n")));
    grid->addWidget(Text1, 2, 1, 1, 2);
    grid->addWidget(
        new QLabel(thumb ? QStringLiteral("作成されるロゴ(150x42)") : QStringLiteral("作成されるロゴ(72x72)"), this), 3,
        1, 1, 2, Qt::AlignCenter);
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(m_size);
    grid->addWidget(Picture1, 4, 1, 1, 2, Qt::AlignCenter);

    grid->addWidget(new QLabel(QStringLiteral("行間補正"), this), 4, 0);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Item i stands for a spacing of i - 10, so item 10 is 0.
    for (int v = -10; v <= 10; ++v)
        Combo1->addItem(QString::number(v));
    Combo1->setCurrentIndex(10);
    grid->addWidget(Combo1, 5, 0);
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        m_LineSpacing = i - 10;
        repaintLogo();
    });
    grid->addWidget(new QLabel(QStringLiteral("ファイル名"), this), 6, 0);
    Text2 = new TypedLineEdit(m_LogoFileName, this);
    Text2->setObjectName(QStringLiteral("Text2"));
    grid->addWidget(Text2, 6, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ファイル形式"), this), 7, 0);
    Combo2 = new QComboBox(this);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("bmp")});
    grid->addWidget(Combo2, 7, 1);
    Check1 = new QCheckBox(QStringLiteral("白の背景を透明にする"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    grid->addWidget(Check1, 7, 2);
    // Only gif and png can make white transparent. The checkbox keeps its state while disabled,
    // and create ignores it for jpg and bmp.
    connect(Combo2, &QComboBox::currentTextChanged, this, [this](const QString& type) {
        m_LogoFileType = type;
        Check1->setEnabled(type == QLatin1String("gif") || type == QLatin1String("png"));
        repaintLogo();
    });
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { m_TransparentWhite = on; });
    KeepEnterInTextBoxes(this);
    repaintLogo();
}

// Paints the logo at its saved size. The green outline is added only by repaintLogo, so renderLogo
// gives exactly the image that create encodes.
QImage frmPDSLogo::render(LogoLayout* layoutOut) const
{
    QImage image(m_size, QImage::Format_RGB32);
    image.fill(colourOf(m_LogoBackColor));
    QFont font(fontFamilyFor(m_LogoFontName));
    font.setBold(m_bold);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    // Points on the logo's pixels as on a 96-DPI screen.
    font.setPixelSize(std::max(1, nearest(m_LogoFontSize * 96.0 / 72.0)));
    const QFontMetricsF metrics(font);
    // Lines one em high, as the faces the logo sizes were made for measure them: the stand-in
    // faces' own line spacing would not let the two default lines fit the display logo. A
    // glyph reaching past the em (the dakuten of "ゴ", the tail of "g") makes its line taller by
    // that much, so that the text block holds all of its ink.
    const double em = textLineHeight(font);
    const double baseline = textBaseline(font);
    // The ink as painted, glyphs of a fallback face included (their metrics are not the
    // face's): the whole pixels it reaches above the em's top and below its bottom.
    auto overhang = [&](const QString& line) {
        const int e = int(std::ceil(em));
        QImage scratch(int(std::ceil(metrics.horizontalAdvance(line))) + 2 * e, 3 * e, QImage::Format_Grayscale8);
        scratch.fill(255);
        QPainter ink(&scratch);
        ink.setFont(font);
        ink.setPen(Qt::black);
        ink.drawText(QPointF(e, e + baseline), line);
        ink.end();
        int top = scratch.height(), bottom = -1, right = 0;
        for (int y = 0; y < scratch.height(); ++y) {
            const uchar* row = scratch.constScanLine(y);
            for (int x = 0; x < scratch.width(); ++x)
                if (row[x] < 255) {
                    top = std::min(top, y);
                    bottom = y;
                    right = std::max(right, x + 1 - e);
                }
        }
        struct Overhang
        {
            int above = 0, below = 0, right = 0;
        };
        // A line with no ink, such as spaces only, adds no overhang.
        if (bottom < 0)
            return Overhang{};
        return Overhang{std::max(0, e - top), std::max(0, bottom + 1 - 2 * e), right};
    };
    // Each line's layout size is its advance or its ink width, whichever is larger, by one em plus
    // the ink above and below it.
    const LogoLayout layout = LayoutLogo(m_LogoText, m_size, m_LineSpacing, [&](const QString& line) {
        const auto reach = overhang(line);
        return QSizeF(std::max(std::ceil(metrics.horizontalAdvance(line)), double(reach.right)),
                      em + reach.above + reach.below);
    });
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(colourOf(m_LogoTextColor));
    // Each line is drawn at its layout top, moved down by its ink above the em so that this ink
    // starts at the top, then by the baseline. The overhang is measured again here because the
    // layout keeps only positions.
    for (int i = 0; i < layout.lines.size(); ++i)
        painter.drawText(QPointF(layout.tops[size_t(i)].x(),
                                 layout.tops[size_t(i)].y() + overhang(layout.lines[i]).above + baseline),
                         layout.lines[i]);
    if (layoutOut)
        *layoutOut = layout;
    return image;
}

QImage frmPDSLogo::renderLogo() const
{
    return render(nullptr);
}

void frmPDSLogo::repaintLogo()
{
    // The trimmed text is stored back, so create and later renders work on the same text.
    m_LogoText = TrimLogoText(m_LogoText);
    LogoLayout layout;
    m_preview = render(&layout);
    // The block's size is kept for create's fit check; it reflects the text as of the last Enter,
    // not what Text1 shows now.
    m_TextBlockWidth = layout.blockWidth;
    m_TextBlockHeight = layout.blockHeight;
    if (!layout.lines.isEmpty()) {
        QPainter painter(&m_preview);
        painter.setPen(QColor(127, 255, 127));
        painter.drawRect(layout.X, layout.Y, m_TextBlockWidth, m_TextBlockHeight);
    }
    Picture1->setPixmap(QPixmap::fromImage(m_preview));
}

void frmPDSLogo::takeText()
{
    // Reads the editor before the Enter key reaches it, so the line break being typed is not yet
    // part of the text.
    m_LogoText = Text1->toPlainText().replace(QLatin1Char('\n'), kCrLf);
    repaintLogo();
}

bool frmPDSLogo::eventFilter(QObject* watched, QEvent* event)
{
    // takeText runs on every Enter press in Text1, before the editor itself handles the key.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            takeText();
    }
    return QDialog::eventFilter(watched, event);
}

void frmPDSLogo::create()
{
    // A block larger than the logo in either direction asks for confirmation before anything else
    // is checked.
    if (m_size.width() < m_TextBlockWidth || m_size.height() < m_TextBlockHeight) {
        if (msgBox(QStringLiteral("文字の範囲がロゴ画像の大きさから") + kCrLf +
                       QStringLiteral("はみ出していますがよろしいですか？"),
                   MsgButtons::OKCancel, kCheckTitle, MsgIcon::None, 2) != MsgResult::OK)
            return;
    }
    const QString name = Text2->text();
    // The name is a file of the album folder: nothing that leads out of it.
    if (const QString problem = LogoFileNameProblem(name); !problem.isEmpty()) {
        msgBox(problem, MsgButtons::OK, kCheckTitle);
        return;
    }
    m_LogoFileName = name;
    m_LogoFileType = Combo2->currentText();
    const QString path = childPath(m_in.SaveFolder, m_LogoFileName + QLatin1Char('.') + m_LogoFileType);
    // Without a logo counter, only PicN counts toward the limit.
    const int logos = m_in.PdsLogoN ? *m_in.PdsLogoN : 0;
    // Overwriting an existing file needs consent but no free place; only a new file counts against
    // the 300 limit. Example: PicN 298 with 2 logos gives 300, so a new file is refused.
    if (isRegularFile(path)) {
        if (msgBox(QStringLiteral("このファイルは既に存在します。") + kCrLf +
                       QStringLiteral("オーバーライトしますか？"),
                   MsgButtons::OKCancel, kCheckTitle, MsgIcon::None, 2) != MsgResult::OK)
            return;
    } else if (m_in.PicN + logos >= 300) {
        msgBox(QStringLiteral("アルバムの制限枚数 ") + QString::number(300) + QStringLiteral(" 枚を超えます。") +
                   kCrLf + QStringLiteral("新しいロゴファイルは作成できません。"),
               MsgButtons::OK, kCheckTitle);
        return;
    }
    const QImage logo = renderLogo();
    SaveOptions options;
    SaveFormat format = SaveFormat::Gif;
    // gif and png are written at 8 bits per pixel, with white as the transparent colour when the
    // checkbox is set. jpg and bmp are written at 24 bits with a quality factor of 2.
    if (m_LogoFileType == QLatin1String("gif") || m_LogoFileType == QLatin1String("png")) {
        format = m_LogoFileType == QLatin1String("gif") ? SaveFormat::Gif : SaveFormat::Png;
        options.bitsPerPixel = 8;
        if (m_TransparentWhite)
            options.transparentColour = qRgb(255, 255, 255);
    } else {
        format = m_LogoFileType == QLatin1String("jpg") ? SaveFormat::Jpeg : SaveFormat::Bmp;
        options.bitsPerPixel = 24;
        options.qualityFactor = 2;
    }
    ImageResult why;
    const auto bytes = encodeImage(logo, format, options, &why);
    // The reason comes from the encoder when encoding failed, otherwise from lastWriteFailure. An
    // empty reason shows only the first line of the message.
    if (!bytes || !writeFileAtomically(path, *bytes)) {
        const QString reason = !bytes ? why.message : lastWriteFailure();
        msgBox(QStringLiteral("ロゴファイルを書き込めませんでした。") + (reason.isEmpty() ? QString() : kCrLf + reason),
               MsgButtons::OK, kCheckTitle);
        return;
    }
    if (m_in.PdsLogoN)
        ++*m_in.PdsLogoN;
    m_Saved = true;
    accept();
}

} // namespace zv
