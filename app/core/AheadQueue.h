// A producer run on its own thread a few items ahead of its consumer, so two
// stages of a run share both cores while the items keep their order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace fw {

template <class T>
class AheadQueue {
public:
    // `produce(item)` makes the next item; false when there are no more. At
    // most `depth` items wait for the consumer.
    AheadQueue(size_t depth, std::function<bool(T&)> produce)
        : depth_(depth), produce_(std::move(produce)), thread_([this] { run(); })
    {
    }
    // Stops the producer after the item it is making and waits for it.
    ~AheadQueue()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    AheadQueue(const AheadQueue&) = delete;
    AheadQueue& operator=(const AheadQueue&) = delete;

    // The next item, waiting for it; null after the last. Rethrows what the
    // producer threw, in its place in the order.
    T* front()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !items_.empty() || done_; });
        if (!items_.empty())
            return &items_.front();
        if (error_)
            std::rethrow_exception(error_);
        return nullptr;
    }
    // Takes the next item; false after the last.
    bool next(T& out)
    {
        if (!front())
            return false;
        std::lock_guard lock(mutex_);
        out = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return true;
    }

private:
    void run()
    {
        try {
            while (true) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [this] { return items_.size() < depth_ || stop_; });
                    if (stop_)
                        break;
                }
                T item{};
                if (!produce_(item))
                    break;
                std::lock_guard lock(mutex_);
                items_.push_back(std::move(item));
                changed_.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            error_ = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

    const size_t depth_;
    std::function<bool(T&)> produce_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> items_;
    bool stop_ = false, done_ = false;
    std::exception_ptr error_;
    std::thread thread_;  // last: starts once everything above is ready
};

}  // namespace fw
