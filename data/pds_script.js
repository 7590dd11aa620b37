// 展示サイトのスクリプト: サムネイルから、見る人の画面に合う大きさ (F, E, L) の表示ページを開く。
function MM_openBrWindow4(picture) {
    var w = screen.width;
    var h = screen.height;
    var screenClass = "L";
    var size = [620, 640];
    if (w >= 1280 && h >= 960) {
        screenClass = "F";
        size = [1000, 960];
    } else if (w >= 1024 && h >= 768) {
        screenClass = "E";
        size = [800, 760];
    }
    // The thumbnail gives the file-name prefix and the picture number joined ("pic-3").
    var page = picture + screenClass + ".html";
    var win = window.open(page, "pdsDisplay", "width=" + size[0] + ",height=" + size[1] + ",scrollbars=yes,resizable=yes");
    if (win) {
        win.focus();
    } else {
        location.href = page;
    }
}
