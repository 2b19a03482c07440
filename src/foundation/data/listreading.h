#pragma once
// The sign of life of a long list being read: while a ListReading lives, every
// list this thread reads tells it how many rows it has read, every few
// thousand rows, and stops where it is when told to.
#include <QtGlobal>
#include <functional>

namespace bv {

class ListReading {
public:
    // `step` gets the rows read so far; false stops the reading.
    // `expectedRows` (0: not known) lets a list take the room of its cells at once.
    using Step = std::function<bool(int rowsRead)>;
    explicit ListReading(Step step, qint64 expectedRows = 0);
    ~ListReading();
    ListReading(const ListReading &) = delete;
    ListReading &operator=(const ListReading &) = delete;

    // Whether a list stopped short because `step` said so: its rows are then
    // only the head of the statement's.
    bool stopped() const { return stopped_; }

    // For the readers: true to read on after `rowsRead` rows.
    static bool goOn(int rowsRead);
    // The rows the current reading expects; 0 when not known.
    static qint64 expectedRows();
    static constexpr int stepRows = 2048;

private:
    Step step_;
    qint64 expected_;
    ListReading *outer_;
    bool stopped_ = false;
};

}  // namespace bv
