// Corridors of a maze over the whole grid, shared by the dungeon tests and the
// path benchmark: odd cells joined by a depth-first walk from the entrance
// column 9, inside the frame. below(n) picks a number in 0..n-1, so each
// caller keeps its own random sequence.
#pragma once

#include <utility>
#include <vector>

#include "dungeon/grid.h"

template <typename Below>
void CarveMazeCorridors(Below&& below) {
    std::vector<std::pair<int, int>> stack{{9, 3}};
    DigCell(CellAt(9, 3));
    static const int kDx[4] = {0, 2, 0, -2}, kDy[4] = {-2, 0, 2, 0};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        int options[4], n = 0;
        for (int k = 0; k < 4; ++k) {
            const int nx = x + kDx[k], ny = y + kDy[k];
            if (nx >= 1 && nx <= 53 && ny >= 3 && ny <= 61 && !IsFloorCell(CellAt(nx, ny))) options[n++] = k;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int k = options[below(n)];
        DigCell(CellAt(x + kDx[k] / 2, y + kDy[k] / 2));
        DigCell(CellAt(x + kDx[k], y + kDy[k]));
        stack.push_back({x + kDx[k], y + kDy[k]});
    }
}
