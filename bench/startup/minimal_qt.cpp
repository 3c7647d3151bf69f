// The yardstick of the start-up benchmark: the least a Qt program does to show a page, a text
// browser with a small page in a window of the main window's first size.
#include <QApplication>
#include <QTextBrowser>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QTextBrowser browser;
  browser.setHtml(
      "<html><body><h2>Per&iacute;odo colonial</h2><p>Os primeiros engenhos de "
      "a&ccedil;&uacute;car "
      "surgiram no litoral, e com eles os portos e as vilas.</p><p><a href=\"ref:0\">Gravura da "
      "&eacute;poca</a></p></body></html>");
  browser.resize(640, 400);
  browser.setWindowTitle("Quiltara");
  browser.show();
  return app.exec();
}
