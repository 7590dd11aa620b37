/*
 * Runs the display-flag commands on an open album that is not in ReadOnly mode. It gathers the
 * focus picture and the selected pictures whose flag differs from the wanted state, asks the user
 * about them, and writes the flag through IORVI. valueOf reads a picture's current flag so run can
 * filter the targets, and apply writes the new one; both switch on the command's flag. While a
 * question is open the views are held with RefreshViews(true), and they are released with
 * RefreshViews(false) before the change and again at the end.
 */
#include "app/mainwindow/commands/DisplayFlagCommands.h"

#include "app/mainwindow/state/openalbumstate.h"
#include "control/IORVI.h"
#include "platform/prompt/prompt.h"

namespace zv {

// Returns the current value in the shape displayFlagNeedsChange expects. File name and date come
// back as the stored QVariant with the bool left false; over-scan comes back as an empty QVariant
// with the NonOverScan bool.
DisplayFlagValue DisplayFlagCommands::valueOf(const DisplayFlagCommand& command, int picNo)
{
    orvi::IORVI& c = m_ctx.orvi;
    const auto n = int16_t(picNo);
    switch (command.flag) {
    case DisplayFlag::FileName:
        return {c.OpPicInfo0(n), false};
    case DisplayFlag::Date:
        return {c.OpPicInfo1(n), false};
    case DisplayFlag::OverScan:
        return {QVariant(), c.NonOverScan(n)};
    }
    // Reached only for a flag value outside the three cases; the default value then goes to
    // displayFlagNeedsChange.
    return {};
}

void DisplayFlagCommands::apply(const DisplayFlagCommand& command, int picNo)
{
    orvi::IORVI& c = m_ctx.orvi;
    const auto n = int16_t(picNo);
    // File name and date are stored as a short 1 or 0. Over-scan is stored inverted as
    // NonOverScan, so switching over-scan on writes false.
    const QVariant value = QVariant::fromValue<short>(command.on ? 1 : 0);
    switch (command.flag) {
    case DisplayFlag::FileName:
        c.setOpPicInfo0(n, value);
        break;
    case DisplayFlag::Date:
        c.setOpPicInfo1(n, value);
        break;
    case DisplayFlag::OverScan:
        c.setNonOverScan(n, !command.on);
        break;
    }
}

void DisplayFlagCommands::run(const DisplayFlagCommand& command)
{
    orvi::IORVI& c = m_ctx.orvi;
    // Nothing happens without an open album, in ReadOnly mode (compared case-insensitively) or
    // with no pictures.
    if (!c.AlbOpened() || c.AlbOpenMode().compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 || c.PicN() == 0)
        return;
    const int focus = m_ctx.album.FocusPicNo;
    QList<int16_t> targets;
    // Pictures whose flag already matches are left out. With pictures 2 and 5 selected, the focus
    // on 5 and picture 2's flag already on, only picture 5 becomes a target.
    for (int i = 0; i < c.PicN(); ++i)
        if ((c.Selected(int16_t(i)) || i == focus) && displayFlagNeedsChange(command, valueOf(command, i)))
            targets.append(int16_t(i));

    // The texts are built before the empty check because the all-done message needs them as well.
    const DisplayFlagTexts texts = displayFlagTexts(command, displayFlagNumbers(targets));
    if (targets.isEmpty()) {
        msgBox(texts.allDone, MsgButtons::OK, texts.title);
    } else {
        m_ctx.host.RefreshViews(true);
        QList<int16_t> chosen;
        if (targets.size() == 1) {
            if (msgBox(texts.single, MsgButtons::OKCancel, texts.title, MsgIcon::None, 2) == MsgResult::OK)
                chosen = targets;
        } else {
            // No narrows the change to the focus picture, but only while the focus lies inside the
            // album; Cancel leaves chosen empty.
            const MsgResult answer = msgBox(texts.multiple, MsgButtons::YesNoCancel, texts.title, MsgIcon::None, 3);
            if (answer == MsgResult::Yes)
                chosen = targets;
            else if (answer == MsgResult::No && focus >= 0 && focus < c.PicN())
                chosen = {int16_t(focus)};
        }
        if (!chosen.isEmpty()) {
            m_ctx.host.RefreshViews(false);
            for (int16_t n : chosen)
                apply(command, n);
            // AlbEdited is set only when something was written; a cancelled question leaves it as
            // it was.
            m_ctx.album.AlbEdited = true;
        }
    }
    // The fitted view draws its captions from the flags. Switching over-scan on leaves it
    // alone; switching it off draws it again like the other two.
    const bool redraw = command.flag != DisplayFlag::OverScan || !command.on;
    if (redraw && m_ctx.host.fullFrameVisible() && m_ctx.host.displayType() == 5)
        m_ctx.host.ShowFocusPicture();
    m_ctx.host.RefreshViews(false);
}

} // namespace zv
