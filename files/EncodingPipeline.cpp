#include "files/EncodingPipeline.h"

#include "files/ByteOrderMark.h"
#include "files/Codec.h"
#include "files/RunCutter.h"
#include "textview/TextBuffer.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace EncodingPipeline {

namespace {

// A run on its way through the pipeline, in one of a ring of slots.
struct Slot {
    enum class Stage { Free, Planned, Encoding, Encoded };
    Stage stage = Stage::Free;
    TextRun run;
    // Room for the run's bytes, made by the calling thread and kept from run to run.
    QByteArray bytes;
    Codec::RunEncoded encoded;
};

// The runs between the calling thread, which plans them, writes them in order and encodes
// the one it waits for when no thread has taken it, and the encoding threads. Runs are
// taken in order; where the encoding carries state, only once the one before is encoded.
// Runs are planned ahead as far as the slots go, so that a thread the system holds back for
// a while stops the others only once they are that far ahead.
class Pipeline {
public:
    Pipeline(const TextBuffer& text, const FileFormat& format, const Shape& shape)
        : m_format(format), m_stateful(Codec::carriesState(format.encoding)),
          m_cutter(text, shape.runSize), m_slots(size_t(shape.runsAtOnce))
    {
    }

    void encodeWhileAble()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [this] { return m_stopped || canTake(); });
            if (m_stopped)
                return;
            encodeNext(lock);
        }
    }

    Outcome writeAll(const Put& put)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            plan(lock);
            if (m_written == m_planned)
                return {};
            Slot& slot = slotOf(m_written);
            while (slot.stage != Slot::Stage::Encoded && !m_failure) {
                if (slot.stage == Slot::Stage::Planned && canTake())
                    encodeNext(lock);
                else
                    m_encoded.wait(lock);
            }
            if (m_failure)
                std::rethrow_exception(m_failure);
            if (!slot.encoded.ok())
                return {slot.run.start + slot.encoded.failedAt, 0};
            lock.unlock();
            const int error = put(QByteArrayView(slot.bytes.constData(), slot.encoded.written));
            lock.lock();
            if (error)
                return {-1, error};
            slot.stage = Slot::Stage::Free;
            ++m_written;
        }
    }

    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_work.notify_all();
    }

private:
    Slot& slotOf(qsizetype run) { return m_slots[size_t(run) % m_slots.size()]; }

    bool canTake() const { return m_taken < m_planned && (!m_stateful || m_encoding == 0); }

    // Fills the free slots with the next runs; their memory is taken here, on the calling
    // thread, so that the encoding threads allocate nothing.
    void plan(std::unique_lock<std::mutex>& lock)
    {
        while (!m_cutter.done() && m_planned - m_written < qsizetype(m_slots.size())) {
            Slot& slot = slotOf(m_planned);
            lock.unlock();
            m_cutter.next(&slot.run);
            const qsizetype room = Codec::mostBytes(m_format.encoding, slot.run.size);
            if (slot.bytes.size() < room)
                slot.bytes = QByteArray(room, Qt::Uninitialized);
            lock.lock();
            slot.stage = Slot::Stage::Planned;
            ++m_planned;
            m_work.notify_one();
        }
    }

    // Takes the next run and encodes it, the lock let go meanwhile.
    void encodeNext(std::unique_lock<std::mutex>& lock)
    {
        Slot& slot = slotOf(m_taken++);
        slot.stage = Slot::Stage::Encoding;
        ++m_encoding;
        Codec::RunState state = m_stateful ? m_carried : Codec::RunState{};
        char* const out = slot.bytes.data();
        lock.unlock();
        std::exception_ptr failure;
        try {
            slot.encoded = Codec::encodeRun(m_format.encoding, slot.run.chunks, slot.run.marks,
                                            m_format.lineBreak, slot.run.endsText, &state, out);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        slot.stage = Slot::Stage::Encoded;
        --m_encoding;
        m_carried = state;
        if (failure && !m_failure)
            m_failure = failure;
        m_encoded.notify_all();
        if (m_stateful)
            m_work.notify_one();
    }

    const FileFormat m_format;
    const bool m_stateful;
    RunCutter m_cutter;
    std::vector<Slot> m_slots;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_encoded;
    qsizetype m_planned = 0;
    qsizetype m_taken = 0;
    qsizetype m_written = 0;
    int m_encoding = 0;
    Codec::RunState m_carried;
    std::exception_ptr m_failure;
    bool m_stopped = false;
};

// Stops the encoding threads when the writing ends, however it ends.
class StopOnLeaving {
public:
    explicit StopOnLeaving(Pipeline& pipeline) : m_pipeline(pipeline) {}
    StopOnLeaving(const StopOnLeaving&) = delete;
    StopOnLeaving& operator=(const StopOnLeaving&) = delete;
    ~StopOnLeaving() { m_pipeline.stop(); }

private:
    Pipeline& m_pipeline;
};

} // namespace

Shape shapeOf(qsizetype characters, const Plan& plan)
{
    const int threads = std::max(plan.threads, 1);
    const qsizetype runSize = plan.runSize > 0
                                  ? plan.runSize
                                  : std::clamp<qsizetype>(characters / 256, 128 * 1024, 512 * 1024);
    const int runsAtOnce =
        int(std::clamp<qsizetype>(characters / (runSize * 32), 4, 2 * qsizetype(threads) + 2));
    return {runSize, runsAtOnce, std::min(threads - 1, runsAtOnce - 1)};
}

Outcome encode(const TextBuffer& text, const FileFormat& format, const Put& put, const Plan& plan)
{
    if (format.byteOrderMark) {
        if (const int error = put(FileFormats::byteOrderMarkOf(format.encoding)))
            return {-1, error};
    }
    // The encoding's tables are built here, on the calling thread, before any other uses them.
    Codec::encode(format.encoding, {}, {}, format.lineBreak);
    const Shape shape = shapeOf(text.size(), plan);
    Pipeline pipeline(text, format, shape);
    Outcome outcome;
    // The calling thread writes; the others encode until it is done. A thread the system
    // cannot start runs its part after the writing, when there is nothing left to encode.
    Parallel::runAtOnce(shape.encoders + 1, [&](qsizetype task) {
        if (task > 0) {
            pipeline.encodeWhileAble();
            return;
        }
        const StopOnLeaving stop(pipeline);
        outcome = pipeline.writeAll(put);
    });
    return outcome;
}

} // namespace EncodingPipeline
