/*
 * Each ListReading pushes itself onto a thread-local chain and its destructor restores the outer
 * one; readers consult only the innermost.
 */
#include "listreading.h"

#include <utility>

namespace bv {

namespace {
thread_local ListReading *reading = nullptr;
}  // namespace

ListReading::ListReading(Step step, qint64 expectedRows)
    : step_(std::move(step)), expected_(expectedRows), outer_(reading)
{
    reading = this;
}

qint64 ListReading::expectedRows()
{
    return reading ? reading->expected_ : 0;
}

ListReading::~ListReading()
{
    reading = outer_;
}

bool ListReading::goOn(int rowsRead)
{
    // Step runs only at nonzero multiples of stepRows: 2048, 4096, ….
    if (!reading || rowsRead == 0 || rowsRead % stepRows != 0 || reading->step_(rowsRead))
        return true;
    reading->stopped_ = true;
    return false;
}

}  // namespace bv
