#pragma once
// One level being composed, and its TMX text. Cells are addressed by column
// and height (yu = 0 is the bottom row, rising); the writer turns heights
// into TMX rows, which count from the top.

#include <string>
#include <vector>

namespace levelgen {

class Layer {
public:
    Layer(std::string name, int width, int height);

    const std::string& name() const { return _name; }
    int width() const { return _width; }
    int height() const { return _height; }
    bool inside(int x, int yu) const { return x >= 0 && yu >= 0 && x < _width && yu < _height; }
    int at(int x, int yu) const { return inside(x, yu) ? _cells[index(x, yu)] : 0; }
    void set(int x, int yu, int gid) {
        if (inside(x, yu)) _cells[index(x, yu)] = gid;
    }
    bool empty() const;
    // Keeps the first `width` columns.
    void crop(int width);
    // Rows from the top, comma separated, as Tiled writes CSV.
    std::string csv() const;

private:
    size_t index(int x, int yu) const { return size_t(_height - 1 - yu) * size_t(_width) + size_t(x); }
    std::string _name;
    int _width;
    int _height;
    std::vector<int> _cells;
};

// A platform route of the "objects" group: points in tiles, the first one
// where the platform's bottom-left corner starts.
struct PathObject {
    struct Point {
        double x, yu;  // tiles, y up
    };
    std::vector<Point> points;
};

class Level {
public:
    Level(int number, int capacity);

    int number() const { return _number; }
    int world() const { return (_number - 1) / 20 + 1; }
    int stage() const { return (_number - 1) % 20 + 1; }
    int width() const { return _width; }
    int height() const { return _height; }
    int levelTime() const { return _levelTime; }
    void setLevelTime(int seconds) { _levelTime = seconds; }

    Layer& decoration() { return _decoration; }
    Layer& back() { return _back; }
    Layer& ground() { return _ground; }
    Layer& items() { return _items; }
    Layer& enemies() { return _enemies; }
    const Layer& ground() const { return _ground; }
    const Layer& items() const { return _items; }
    const Layer& enemies() const { return _enemies; }
    // A new mask layer "mask%d", numbered from 1.
    Layer& addMask();
    std::vector<Layer>& masks() { return _masks; }
    const std::vector<Layer>& masks() const { return _masks; }
    std::vector<PathObject>& paths() { return _paths; }
    const std::vector<PathObject>& paths() const { return _paths; }

    // The set pieces in the order built (not written to the file).
    void addPiece(const std::string& name) { _pieces.push_back(name); }
    const std::vector<std::string>& pieces() const { return _pieces; }
    // Pieces with an upper route that rejoins the lower one.
    void addUpperRoute() { ++_upperRoutes; }
    int upperRoutes() const { return _upperRoutes; }

    // Fixes the width to the columns used so far.
    void finish(int width);
    std::string toTMX() const;

private:
    int _number;
    int _width;
    int _height;
    int _levelTime = 0;
    Layer _decoration, _back, _ground, _items, _enemies;
    std::vector<Layer> _masks;
    std::vector<PathObject> _paths;
    std::vector<std::string> _pieces;
    int _upperRoutes = 0;
};

// How a level uses its height and how varied its pieces are.
struct Shape {
    int rowsUsed = 0;         // highest minus lowest column top of the ground, plus one
    double highShare = 0;     // share of the columns whose top is above the bottom third
    int distinctPieces = 0;   // kinds of set piece
    int longestRepeat = 0;    // the longest run of one piece back to back (1: none repeats)
    int upperRoutes = 0;      // pieces with an upper route that rejoins the lower one
};
Shape measure(const Level& level);

// The top of column x as measure counts it (height of the cell, -1 for a pit).
int columnTop(const Level& level, int x);
// The level's outline as a player remembers it: the column tops plus one (a
// pit 0), averaged over `points` equal spans of the level's width.
std::vector<double> silhouette(const Level& level, int points);
// The mean absolute difference of two outlines, in rows.
double silhouetteDistance(const std::vector<double>& a, const std::vector<double>& b);

} // namespace levelgen
