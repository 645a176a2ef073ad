#include "grid/layout/Axis.h"

#include <algorithm>

namespace grid {

namespace {
std::size_t LowBit(std::size_t i) {
    return i & (~i + 1);
}
}  // namespace

void Axis::Resize(int32_t count, int32_t sizeForNew) {
    count = std::max(count, 0);
    const auto target = static_cast<std::size_t>(count);
    if (target <= sizes_.size()) {
        // Every tree node covers indices at or below its own, so truncation keeps it exact.
        sizes_.resize(target);
        tree_.resize(target + 1);
        return;
    }
    // No reserve here: callers grow one entry at a time, and an exact reserve
    // would reallocate on every call instead of growing geometrically.
    if (tree_.empty()) {
        tree_.push_back(0);
    }
    while (sizes_.size() < target) {
        sizes_.push_back(sizeForNew);
        const std::size_t i = sizes_.size();  // 1-based position of the new entry
        // Node i covers (i - lowbit(i), i].
        const auto first = static_cast<int32_t>(i - LowBit(i));
        const auto last = static_cast<int32_t>(i - 1);
        tree_.push_back(sizeForNew + SumBefore(last) - SumBefore(first));
    }
}

void Axis::Clear() {
    sizes_.clear();
    tree_.clear();
}

bool Axis::SetSize(int32_t index, int32_t size) {
    if (!Contains(index) || size < 0) {
        return false;
    }
    const int64_t delta = static_cast<int64_t>(size) - sizes_[Index(index)];
    sizes_[Index(index)] = size;
    for (std::size_t i = Index(index) + 1; i < tree_.size(); i += LowBit(i)) {
        tree_[i] += delta;
    }
    return true;
}

int64_t Axis::SumBefore(int32_t index) const {
    index = std::clamp(index, 0, Count());
    int64_t sum = 0;
    for (auto i = static_cast<std::size_t>(index); i > 0; i -= LowBit(i)) {
        sum += tree_[i];
    }
    return sum;
}

int32_t Axis::LowerBoundCount(int64_t target) const {
    if (target <= 0) {
        return 0;
    }
    const std::size_t n = sizes_.size();
    std::size_t step = 1;
    while (step * 2 <= n) {
        step *= 2;
    }
    // Walk down the tree, keeping the largest position whose prefix stays below target.
    std::size_t position = 0;
    int64_t below = 0;
    for (; step > 0; step /= 2) {
        const std::size_t next = position + step;
        if (next <= n && below + tree_[next] < target) {
            position = next;
            below += tree_[next];
        }
    }
    return static_cast<int32_t>(position + 1);
}

int32_t Axis::FindReaching(int32_t first, int64_t amount) const {
    first = std::clamp(first, 0, Count());
    const int32_t count = LowerBoundCount(SumBefore(first) + amount);
    // A count of k means index k - 1 completes the amount.
    return std::min(std::max(count - 1, first), Count());
}

}  // namespace grid
