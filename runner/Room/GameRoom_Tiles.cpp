// Legacy tiles of a run-time room: a contiguous array grown by 10.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"

namespace {

// Keeps, in order, the tiles for which drop is false; frees the array when
// none remain.
template <typename Drop>
void KeepTiles(RoomTile*& tiles, int32_t& count, int32_t& capacity, Drop drop)
{
    // Compacts in place: kept never passes i, so no unread tile is overwritten. From A B C D with
    // B dropped, C moves to index 1, D to 2, and the count becomes 3.
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (!drop(tiles[i])) tiles[kept++] = tiles[i];
    count = kept;
    // Pointer and capacity are reset together, so the next AddTile sees a full array of size zero
    // and allocates again.
    if (count == 0 && tiles) {
        MemoryManager_Free(tiles);
        tiles = nullptr;
        capacity = 0;
    }
}

bool Contains(const RoomTile& t, float x, float y)
{
    // A negative scale stretches the tile to the left or upward, hence the fmin and fmax. With x
    // 100, width 16 and xscale -2, w is -32 and the tile covers 68 up to but not including 100. A
    // tile of zero width or height contains no point.
    const float w = float(t.width) * t.xscale, h = float(t.height) * t.yscale;
    const float left = std::fmin(t.x, t.x + w), right = std::fmax(t.x, t.x + w);
    const float top = std::fmin(t.y, t.y + h), bottom = std::fmax(t.y, t.y + h);
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

void CGameRoom::FreeTiles()
{
    if (tiles) MemoryManager_Free(tiles);
    tiles = nullptr;
    tileCount = tileCapacity = 0;
}

// Returns the index, not the id, and replaces whatever id the given tile carries. Growing may move
// the array, so pointers into it do not outlive this call and the argument must not refer to one
// of its elements.
int32_t CGameRoom::AddTile(const RoomTile& tile)
{
    if (tileCount >= tileCapacity) {
        tileCapacity += 10;
        tiles = static_cast<RoomTile*>(MM_Realloc(tiles, sizeof(RoomTile) * size_t(tileCapacity)));
    }
    tiles[tileCount] = tile;
    tiles[tileCount].id = ++g_Room.lastTileId;
    lastTileIndex = tileCount;
    return tileCount++;
}

int32_t CGameRoom::FindTileIndex(int32_t id)
{
    // The remembered index is only a hint. Deleting and sorting shift tiles without updating it,
    // so both its range and the id are checked before it is used.
    if (lastTileIndex >= 0 && lastTileIndex < tileCount && tiles[lastTileIndex].id == id) return lastTileIndex;
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].id == id) {
            lastTileIndex = i;
            return i;
        }
    }
    return -1;
}

void CGameRoom::DeleteTile(int32_t index)
{
    if (index < 0 || index >= tileCount) return;
    // The ranges overlap, which is why this is memmove. Deleting index 2 of 5 shifts two tiles
    // down; deleting the last one moves zero bytes.
    std::memmove(&tiles[index], &tiles[index + 1], sizeof(RoomTile) * size_t(tileCount - index - 1));
    --tileCount;
    if (tileCount == 0) FreeTiles();
}

void CGameRoom::HideTilesAtDepth(float depth)
{
    for (int32_t i = 0; i < tileCount; ++i)
        if (tiles[i].depth == depth) tiles[i].visible = false;
}

void CGameRoom::ShowTilesAtDepth(float depth)
{
    for (int32_t i = 0; i < tileCount; ++i)
        if (tiles[i].depth == depth) tiles[i].visible = true;
}

void CGameRoom::ShiftTilesAtDepth(float depth, float dx, float dy)
{
    for (int32_t i = 0; i < tileCount; ++i) {
        if (tiles[i].depth != depth) continue;
        tiles[i].x += dx;
        tiles[i].y += dy;
    }
}

void CGameRoom::SetTilesDepth(float from, float to)
{
    // Changes depths only; the array is not put back in order here.
    for (int32_t i = 0; i < tileCount; ++i)
        if (tiles[i].depth == from) tiles[i].depth = to;
}

int32_t CGameRoom::FindTileAt(float depth, float x, float y)
{
    int32_t best = -1;
    float bestDistance = FLT_MAX;
    for (int32_t i = 0; i < tileCount; ++i) {
        const RoomTile& t = tiles[i];
        if (t.depth != depth || !Contains(t, x, y)) continue;
        // The rectangle's centre: the mean of its ends; ties keep the
        // earlier tile.
        const float right = t.x + float(t.width) * t.xscale, bottom = t.y + float(t.height) * t.yscale;
        const float cx = (t.x + right) / 2 - x;
        const float cy = (t.y + bottom) / 2 - y;
        // The squared distance is enough for comparing. For the point (10, 10), a 32 by 32 tile at
        // (0, 0) scores 72 and a 16 by 16 tile at (4, 4) scores 8, so the second wins.
        const float d = cx * cx + cy * cy;
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // A following FindTileIndex for this tile's id then answers without a search.
    if (best >= 0) lastTileIndex = best;
    return best;
}

void CGameRoom::DeleteTilesAtDepth(float depth)
{
    KeepTiles(tiles, tileCount, tileCapacity, [&](const RoomTile& t) { return t.depth == depth; });
}

void CGameRoom::DeleteTilesAtDepthPoint(float depth, float x, float y)
{
    KeepTiles(tiles, tileCount, tileCapacity,
              [&](const RoomTile& t) { return t.depth == depth && Contains(t, x, y); });
}

void CGameRoom::SortTilesByDepth()
{
    bool ordered = true;
    // Stops at the first tile deeper than the one before it: 100, 50, 50 counts as ordered, 50,
    // 100 does not. Having no tiles counts as ordered too, so a null array never reaches the sort.
    for (int32_t i = 1; i < tileCount && ordered; ++i) ordered = !(tiles[i].depth > tiles[i - 1].depth);
    if (ordered) return;
    // Deepest first, equal depths keep their order; rooms of many tiles
    // sort in n log n.
    std::stable_sort(tiles, tiles + tileCount, [](const RoomTile& a, const RoomTile& b) { return a.depth > b.depth; });
}
