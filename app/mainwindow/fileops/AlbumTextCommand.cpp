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
    // A text the album information cannot hold is refused here, naming the field and the
    // characters, and comes back as typed; the text already stored is left to the control,
    // which may keep bytes it read.
    const auto toStore = [&](const QString& answer) -> std::optional<QString> {
        const std::optional<QString> value = albumTextFromAnswer(answer);
        return value && *value != current ? value : std::nullopt;
    };
    const std::optional<QString> value = albumTextFromAnswer(
        AskStorableText(InputBoxRequest{albumTextTitle(field), albumTextPrompt(field, current), current},
                        title ? QStringLiteral("アルバムタイトル") : QStringLiteral("アルバムコメント"),
                        TypedKind::FreeText, albumTextTitle(field), toStore));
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
