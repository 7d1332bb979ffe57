#pragma once

#include <QByteArray>
#include <QString>
#include <thread>

// Chooses the number of threads of the program (KELVORA_THREADS), for this process and the
// children it starts, while it lives; 0 leaves the choice to the program, which takes all
// the cores.
class ThreadChoice {
public:
    explicit ThreadChoice(int threads)
    {
        if (threads > 0)
            qputenv("KELVORA_THREADS", QByteArray::number(threads));
    }
    ~ThreadChoice() { qunsetenv("KELVORA_THREADS"); }
    ThreadChoice(const ThreadChoice&) = delete;
    ThreadChoice& operator=(const ThreadChoice&) = delete;

    // How a row names the choice: "1 core", "4 cores", "all 15 cores".
    static QString coresName(int threads)
    {
        using namespace Qt::Literals::StringLiterals;
        if (threads > 0)
            return threads == 1 ? u"1 core"_s : u"%1 cores"_s.arg(threads);
        return u"all %1 cores"_s.arg(std::thread::hardware_concurrency());
    }
};
