#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace grid {

// Hands a large set of cells to a worker thread to free, so closing a big grid
// does not wait for millions of deletes. Only for cells whose destructors just
// free memory. Without a thread they are freed here.
template <class Cells>
void ReleaseCellsInBackground(Cells&& cells) {
    try {
        std::thread([owned = std::forward<Cells>(cells)]() mutable {
            Cells gone = std::move(owned);
        }).detach();
    } catch (const std::system_error&) {
        // The thread's copy of the cells went with the failed start.
    }
}

}  // namespace grid
