#include "app/Kelvora.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // On the heap: the program ends inside a handler, by destroying the application
    // (Desktop::endProcess), and never returns from the event loop.
    new QApplication(argc, argv);
    Kelvora::Main();
    return QApplication::exec();
}
