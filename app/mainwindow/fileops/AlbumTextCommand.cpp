#include "app/mainwindow/fileops/AlbumTextCommand.h"

#include "app/foundation/typedtext.h"
#include "app/mainwindow/fileops/AlbumCommandHost.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

namespace zv {

void AlbumTextCommand::run(AlbumTextField field)
{
    if (!albumInfoEditable(m_control, m_host))
        return;
    const bool title = field == AlbumTextField::Title;
    const QString current = title ? m_control.AlbTitle() : m_control.AlbComment();
    m_host.RefreshViews(true);
    const std::optional<QString> value =
        albumTextFromAnswer(inputBox(albumTextPrompt(field, current), albumTextTitle(field), current));
    // A text the album information cannot hold is refused here, naming the field and the
    // character; the text already stored is left to the control, which may keep bytes it read.
    if (value && *value != current &&
        !StorableTypedText(title ? QStringLiteral("アルバムタイトル") : QStringLiteral("アルバムコメント"), *value,
                           TypedKind::FreeText, albumTextTitle(field))) {
        m_host.RefreshViews(false);
        return;
    }
    if (value) {
        // The same text again still counts as a change: shelves and lists are rewritten.
        if (title)
            m_control.setAlbTitle(*value);
        else
            m_control.setAlbComment(*value);
        albumInfoChanged(m_album, m_host);
    }
    m_host.RefreshViews(false);
}

} // namespace zv
