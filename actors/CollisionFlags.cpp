/*
 * Turns lists of tile ids into an array of collision bits, built once on the first lookup and kept
 * for the rest of the run. forGID checks the range before it indexes, while getInstance hands out
 * the raw array.
 */
#include "actors/CollisionFlags.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

using Table = std::array<uint16_t, CollisionFlags::COUNT>;

void setAll(Table& table, uint16_t flags, std::initializer_list<int> gids) {
    for (int gid : gids) table[size_t(gid)] = flags;
}

Table buildTable() {
    using F = CollisionFlags;
    // The braces zero the array, so unlisted ids stay 0. setAll assigns instead of merging, so a
    // repeated id would keep the later flags.
    Table table{};
    setAll(table, F::SOLID, {8, 9, 10, 17, 18, 19, 20, 31, 32, 33, 34, 47, 48, 49, 50, 51, 55, 57, 60, 105, 106, 107,
                             115, 116, 117});
    setAll(table, F::SLOPE_UP | F::SLOPE_LOW, {2, 94});
    setAll(table, F::SLOPE_UP | F::SLOPE_HIGH, {3, 95});
    setAll(table, F::SLOPE_DOWN | F::SLOPE_HIGH, {4, 97});
    setAll(table, F::SLOPE_DOWN | F::SLOPE_LOW, {5, 98});
    setAll(table, F::SLOPE_UP | F::SLOPE_FULL, {11, 103});
    setAll(table, F::SLOPE_DOWN | F::SLOPE_FULL, {16, 109});
    setAll(table, F::LEDGE, {96});
    setAll(table, F::RAISED_BOTTOM | F::SOLID_BOTTOM, {52, 53, 54, 67, 68, 69, 70});
    return table;
}

} // namespace

const uint16_t* CollisionFlags::getInstance() {
    static const Table table = buildTable();
    return table.data();
}

uint16_t CollisionFlags::forGID(int gid) {
    if (gid < 0 || gid >= COUNT) return 0;
    return getInstance()[gid];
}
