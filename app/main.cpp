#include "app/Kelvora.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    Kelvora::Main();
    return application.exec();
}
