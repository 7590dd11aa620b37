#pragma once
// The HTML page maker's window over the two pictures of TwoPictureAlbum, and where its page
// goes.

#include "app/web/htmlmaker/frmHtmlPageMaker.h"
#include "tests/app/web/htmlmaker/twopictures.h"

#include <QLineEdit>

namespace zv::test {

struct MadePage : TwoPictureAlbum
{
    HtmlMakerSession session;
    HtmlMakerHost host;

    MadePage()
    {
        host.DataFolder = data;
        host.ProgramFolder = tempDir() + QStringLiteral("/program");
        host.SelPicN = 2;
        host.SelPics = pics.get();
        host.source.OpenAlbFolder = album;
        host.source.AlbumInfoFolder = album;
    }
};

inline void setPage(frmHtmlPageMaker& maker, const QString& folder, const QString& name)
{
    maker.findChild<QLineEdit*>(QStringLiteral("txtPageFolder"))->setText(folder);
    maker.findChild<QLineEdit*>(QStringLiteral("txtPageName"))->setText(name);
}

} // namespace zv::test
