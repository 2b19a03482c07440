#pragma once
// The sign of life of a long list being read: while a ListReading lives, every
// list this thread reads tells it how many rows it has read, every few
// thousand rows, and stops where it is when told to.
#include <functional>

namespace bv {

class ListReading {
public:
    // `step` gets the rows read so far; false stops the reading.
    using Step = std::function<bool(int rowsRead)>;
    explicit ListReading(Step step);
    ~ListReading();
    ListReading(const ListReading &) = delete;
    ListReading &operator=(const ListReading &) = delete;

    // Whether a list stopped short because `step` said so: its rows are then
    // only the head of the statement's.
    bool stopped() const { return stopped_; }

    // For the readers: true to read on after `rowsRead` rows.
    static bool goOn(int rowsRead);
    static constexpr int stepRows = 2048;

private:
    Step step_;
    ListReading *outer_;
    bool stopped_ = false;
};

}  // namespace bv
