// bench_bare_window: the least a Qt Widgets program does to show a window of the console's size,
// as the reference for the start-up benchmark.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.resize(815, 388);
    window.show();
    return QApplication::exec();
}
