// The start-up baseline: the least a Qt 6 Widgets program shows, a main window with a label
// and a combo box, started the way Tarvello starts (maximised).
#include "app/firstpaint.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    auto* surface = new QWidget(&window);
    auto* layout = new QVBoxLayout(surface);
    layout->addWidget(new QLabel(QStringLiteral("Baseline"), surface));
    auto* list = new QComboBox(surface);
    list->addItems({QStringLiteral("one"), QStringLiteral("two")});
    layout->addWidget(list);
    window.setCentralWidget(surface);
    window.setWindowTitle(QStringLiteral("Baseline"));
    ExitAfterFirstPaint::installIfAsked(window);
    window.showMaximized();
    return QApplication::exec();
}
