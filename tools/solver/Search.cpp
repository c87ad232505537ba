#include "tools/solver/Search.h"

#include "actors/Bullet.h"
#include "actors/EndPointSprite.h"
#include "actors/Enemy.h"
#include "actors/MovingItemSprite.h"
#include "actors/Platform.h"
#include "actors/Player.h"
#include "actors/StaticEnemy.h"
#include "actors/StaticItemSprite.h"
#include "actors/TreasureCoinSprite.h"
#include "map/Tile.h"
#include "map/TiledLayer.h"
#include "map/TiledMap.h"
#include "desktop/DesktopApp.h"
#include "desktop/LevelOnScreen.h"
#include "level/GameLayer.h"
#include "level/LevelData.h"
#include "tools/solver/Macros.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <tuple>
#include <vector>

namespace solver {

namespace {

using desktop::PadState;

// --- Tuning -------------------------------------------------------------------------

// Frames the start-up (splash, fade, level-start banner) may take.
constexpr int kStartUpFrameLimit = 3000;
// Frames a move may run on after the goal was touched, for the completion step.
constexpr int kCompletionFrames = 30;
// Score: points to the right, minus this per frame of play (so waiting costs)...
constexpr double kScorePerFrame = 0.5;
// ... plus this per coin, minus this per life lost.
constexpr double kScorePerCoin = 8.0;
constexpr double kScorePerLifeLost = 2000.0;
// The coin and treasure items a three-star search tells apart (see Search.h).
constexpr int kMaxCoinItems = 256;
constexpr int kCoinWords = kMaxCoinItems / 64;
using CoinBits = std::array<uint64_t, kCoinWords>;
// Item `i`'s bit in a set of coin and treasure items.
bool hasCoinBit(const uint64_t* bits, int i) { return (bits[i / 64] >> (i % 64)) & 1; }
void setCoinBit(uint64_t* bits, size_t i) { bits[i / 64] |= uint64_t(1) << (i % 64); }

// Checkpoints kept alive to go back to, and how often a search may go back.
constexpr int kCheckpointsKept = 16;
constexpr int kMaxBacktracks = 40;
constexpr int kFailuresBeforeGoingBack = 4;
// A coin this far left of the hero was passed: one left behind goes back to
// a checkpoint before it, once (points, 3 tiles).
constexpr float kPassedPoints = 81.f;
// A leg's moves grow with its length beyond this (points, 20 tiles).
constexpr float kLegSpanPoints = 540.f;
// Leg targets that are no placed coin.
constexpr int kGoal = -1;
constexpr int kFallingCoin = -2;  // the falling coin nearest the hero
// A leg's last try weighs the height to its coin this many times: a roof over
// a room full of coins is near them, the door at their height is the way.
constexpr float kLevelApproachWeight = 3.f;
// One search state per cell of this size (points) and per speed step; near
// moving things (enemies, hazards, platforms) also per stretch of play time,
// since there the same place at another time is another state, but only for
// a few such stretches per cell (or a dead end near an enemy never ends).
constexpr float kCellPoints = 9.f;
constexpr float kSpeedStep = 1.f;
constexpr int kTimeStepFrames = 30;
constexpr int kTimesPerCell = 4;
// "Near": this many tiles to either side of the hero.
constexpr float kNearTiles = 12.f;
constexpr float kTilePoints = 27.f;
// A state waits this long for an order before it looks whether its searcher still lives.
constexpr int kOrderWaitMillis = 2000;
// A move that reports nothing in this time counts as lost.
constexpr int kReportWaitMillis = 60000;
// Spans one move may record (taps on the tutorial picture's close button add some).
constexpr int kMaxSpans = 400;
// Tapping the close button every other frame while the level is paused.
constexpr desktop::PadState kCloseTap = desktop::PAD_CLOSE;

// --- Wire ---------------------------------------------------------------------------

enum OrderKind : int32_t { ORDER_TRY = 1, ORDER_QUIT = 2 };

struct Order {
    int32_t kind = 0;
    int32_t child = 0;  // the id the new state takes
    int32_t keep = 0;   // the new state stays alive (else it reports and ends)
    Macro move;
};

enum Status : int32_t { STATUS_ALIVE = 0, STATUS_LOST = 1, STATUS_COMPLETED = 2, STATUS_FAILED = 3 };

struct Report {
    int32_t id = 0;
    int32_t pid = 0;
    int32_t status = STATUS_FAILED;
    float x = 0, y = 0, vx = 0, vy = 0;
    float goalX = 0;
    int32_t airborne = 0;
    int32_t jumpCount = 0;
    int32_t lives = 0;
    int32_t coins = 0;
    int32_t totalCoins = 0;
    int32_t coinsLeft = 0;       // coin and treasure items still in the level, falling ones too
    int32_t coinsLost = 0;       // coins no longer to be had (a coin the weight dropped fell out)
    int32_t fallingCoins = 0;    // coin and treasure items the weight made fall
    float fallingX = 0, fallingY = 0;  // the falling one nearest the hero
    uint64_t coinsLeftBits[kCoinWords] = {};  // which of the first state's items are left
    // The first state's coin and treasure items (only its report fills them).
    int32_t coinItems = 0;
    float coinX[kMaxCoinItems] = {}, coinY[kMaxCoinItems] = {};
    int16_t coinColumn[kMaxCoinItems] = {}, coinRow[kMaxCoinItems] = {};
    int32_t bullets = 0;
    int32_t blocksLeft = 0;  // breakable blocks not yet smashed
    int32_t blockCoinsLeft = 0;  // coin items still sealed in a breakable block
    int32_t starsInFlight = 0;
    int32_t timeLeft = 0;
    int32_t playFrame = 0;  // the next frame of play
    int32_t actorsNear = 0;  // enemies, hazards or platforms near the hero
    char error[160] = {};
    int32_t spanCount = 0;
    desktop::Replay::Span spans[kMaxSpans];  // only spanCount of them are sent
};

sockaddr_un addressOf(pid_t searcher, int id) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract names (leading zero byte): nothing on disk to clean up.
    std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1, "quimbarra-solver-%d-%d", static_cast<int>(searcher),
                  id);
    return address;
}

socklen_t addressLength(const sockaddr_un& address) {
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + std::strlen(address.sun_path + 1));
}

int openBound(pid_t searcher, int id) {
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address = addressOf(searcher, id);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), addressLength(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

template <typename T>
bool sendTo(int fd, pid_t searcher, int id, const T& message, size_t size = sizeof(T)) {
    sockaddr_un address = addressOf(searcher, id);
    for (;;) {
        ssize_t sent = sendto(fd, &message, size, 0, reinterpret_cast<sockaddr*>(&address), addressLength(address));
        if (sent == static_cast<ssize_t>(size)) return true;
        if (sent < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return false;
    }
}

size_t reportSize(const Report& r) {
    return offsetof(Report, spans) + sizeof(desktop::Replay::Span) * static_cast<size_t>(std::max(0, r.spanCount));
}

// Waits up to `millis` for a message; false on time-out.
bool receive(int fd, void* buffer, size_t size, int millis, ssize_t& got) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, millis);
    if (ready <= 0) return false;
    got = recv(fd, buffer, size, 0);
    return got > 0;
}

// --- The game side: a state process ----------------------------------------------

class StateProcess {
public:
    StateProcess(desktop::HeadlessSession& session, pid_t searcher) : _session(session), _searcher(searcher) {}

    // Takes the id `id`: its own address, then the report of where it stands.
    bool become(int id) {
        if (_fd >= 0) close(_fd);
        _id = id;
        _fd = openBound(_searcher, id);
        return _fd >= 0;
    }

    // False when there is no hero to describe.
    bool describe(Report& r) const {
        r.id = _id;
        r.pid = static_cast<int32_t>(getpid());
        GameLayer* layer = desktop::findGameLayer();
        Player* hero = layer ? layer->getPlayer() : nullptr;
        if (!hero) {
            std::snprintf(r.error, sizeof r.error, "no hero on screen");
            return false;
        }
        r.x = hero->position.x;
        r.y = hero->position.y;
        r.vx = hero->velocity.x;
        r.vy = hero->velocity.y;
        r.airborne = hero->isAirborne() ? 1 : 0;
        r.jumpCount = hero->jumpCount;
        r.goalX = goalX(layer);
        const LevelData* level = LevelData::getInstance();
        r.lives = level->lives;
        r.coins = level->coins;
        r.totalCoins = level->totalCoins;
        coinsLeft(layer, r);
        r.bullets = level->bullets;
        r.blocksLeft = blocksLeft(layer);
        r.blockCoinsLeft = blockCoinsLeft(layer);
        r.timeLeft = level->timeRemaining;
        r.playFrame = _session.playedFrames();
        r.actorsNear = actorsNear(layer) ? 1 : 0;
        r.starsInFlight = 0;
        for (const Bullet* star : layer->getBullets()) r.starsInFlight += star->inFlight ? 1 : 0;
        return true;
    }

    // Plays the move from here; the report says how it went.
    void play(const Macro& move, Report& r) {
        r.status = STATUS_ALIVE;
        r.spanCount = 0;
        for (int p = 0; p < move.phaseCount && r.status == STATUS_ALIVE; ++p)
            for (int f = 0; f < move.phases[p].frames && r.status == STATUS_ALIVE; ++f) step(move.phases[p].held, r);
        if (move.untilLanded && r.status == STATUS_ALIVE) {
            for (int f = 0; f < kMaxLandingFrames && r.status == STATUS_ALIVE; ++f) {
                step(move.landingHeld, r);
                if (landed()) break;
            }
        }
        if (!describe(r) && r.status == STATUS_ALIVE) r.status = STATUS_FAILED;
    }

    // Waits for orders until told to quit (or the searcher is gone).
    [[noreturn]] void serve() {
        for (;;) {
            Order order;
            ssize_t got = 0;
            if (!receive(_fd, &order, sizeof order, kOrderWaitMillis, got)) {
                if (kill(_searcher, 0) != 0) _exit(0);
                continue;
            }
            if (got != static_cast<ssize_t>(sizeof order) || order.kind == ORDER_QUIT) _exit(0);
            if (order.kind != ORDER_TRY) continue;
            pid_t pid = fork();
            if (pid == 0) tryMove(order);
            if (pid < 0) {
                Report r;
                r.id = order.child;
                r.status = STATUS_FAILED;
                std::snprintf(r.error, sizeof r.error, "fork failed");
                sendTo(_fd, _searcher, -1, r);
            }
        }
    }

    void report(const Report& r) { sendTo(_fd, _searcher, -1, r, reportSize(r)); }

    // The first state's items, by cell (a magnet moves coins), and its
    // breakable blocks: the root lists them before it serves, so every state
    // inherits the lists.
    bool listItems(Report& r) {
        GameLayer* layer = desktop::findGameLayer();
        if (!layer) return false;
        _breakables.clear();
        if (TiledLayer* ground = groundOf(layer)) {
            const qe::Size size = ground->getLayerSize();
            for (int x = 0; x < static_cast<int>(size.width); ++x)
                for (int y = 0; y < static_cast<int>(size.height); ++y)
                    if (Tile::isBreakableGID(static_cast<int>(
                            ground->getTileGIDAt(qe::Vec2(static_cast<float>(x), static_cast<float>(y))))))
                        _breakables.emplace_back(x, y);
        }
        r.blocksLeft = blocksLeft(layer);
        _coinCells.clear();
        for (qe::Node* child : layer->getChildren()) {
            const auto* item = coinItem(child);
            if (!item) continue;
            if (_coinCells.size() >= static_cast<size_t>(kMaxCoinItems)) {
                std::snprintf(r.error, sizeof r.error, "more than %d coin items", kMaxCoinItems);
                return false;
            }
            const size_t i = _coinCells.size();
            r.coinX[i] = item->getPositionX();
            r.coinY[i] = item->getPositionY();
            r.coinColumn[i] = static_cast<int16_t>(item->column);
            r.coinRow[i] = static_cast<int16_t>(item->row);
            _coinCells.emplace_back(item->column, item->row);
        }
        r.coinItems = static_cast<int32_t>(_coinCells.size());
        coinsLeft(layer, r);
        return true;
    }

private:
    static TiledLayer* groundOf(GameLayer* layer) {
        return layer->getTiledMap() ? layer->getTiledMap()->getLayer("ground") : nullptr;
    }

    int blockCoinsLeft(GameLayer* layer) const {
        TiledLayer* ground = groundOf(layer);
        if (!ground) return 0;
        int sealed = 0;
        for (qe::Node* child : layer->getChildren()) {
            const auto* item = coinItem(child);
            if (!item) continue;
            const std::pair<int, int> cell(item->column, item->row);
            if (std::find(_breakables.begin(), _breakables.end(), cell) != _breakables.end() &&
                ground->getTileGIDAt(qe::Vec2(static_cast<float>(cell.first), static_cast<float>(cell.second))) != 0)
                ++sealed;
        }
        return sealed;
    }

    int blocksLeft(GameLayer* layer) const {
        TiledLayer* ground = groundOf(layer);
        if (!ground) return 0;
        int left = 0;
        for (const auto& [x, y] : _breakables)
            if (ground->getTileGIDAt(qe::Vec2(static_cast<float>(x), static_cast<float>(y))) != 0) ++left;
        return left;
    }

    [[noreturn]] void tryMove(const Order& order) {
        if (!become(order.child)) _exit(1);
        auto r = std::make_unique<Report>();
        play(order.move, *r);
        report(*r);
        if (!order.keep || r->status != STATUS_ALIVE) _exit(0);
        serve();
    }

    void step(PadState held, Report& r) {
        GameLayer* layer = desktop::findGameLayer();
        // The tutorial picture pauses the level until its close button is touched.
        if (layer && layer->paused && !(_lastHeld & kCloseTap)) held |= kCloseTap;
        const int frame = _session.nextPlayFrame();
        _session.runFrame(held);
        _lastHeld = held;
        if (r.spanCount == 0 || r.spans[r.spanCount - 1].held != held) {
            if (r.spanCount >= kMaxSpans) {
                r.status = STATUS_FAILED;
                std::snprintf(r.error, sizeof r.error, "a move changed buttons more than %d times", kMaxSpans);
                return;
            }
            r.spans[r.spanCount].frame = frame;
            r.spans[r.spanCount].held = held;
            ++r.spanCount;
        }
        judge(r);
        if (r.status == STATUS_COMPLETED) finishCompletion(held);
    }

    // Lost on the first sign of it: the death sequence takes two seconds to say so.
    void judge(Report& r) {
        desktop::Outcome outcome = _session.outcome();
        GameLayer* layer = desktop::findGameLayer();
        Player* hero = layer ? layer->getPlayer() : nullptr;
        if (outcome == desktop::Outcome::COMPLETED || (layer && layer->levelCompleted)) {
            r.status = STATUS_COMPLETED;
        } else if (outcome != desktop::Outcome::RUNNING || !hero || hero->dead || layer->timeUp ||
                   layer->getPlayState() == GameLayer::PlayState::DYING ||
                   layer->getPlayState() == GameLayer::PlayState::GAME_OVER) {
            r.status = STATUS_LOST;
        }
    }

    // The goal was touched: the next step completes the level.
    void finishCompletion(PadState held) {
        for (int f = 0; f < kCompletionFrames && _session.outcome() != desktop::Outcome::COMPLETED; ++f) {
            _session.nextPlayFrame();
            _session.runFrame(held);
        }
    }

    bool landed() const {
        GameLayer* layer = desktop::findGameLayer();
        Player* hero = layer ? layer->getPlayer() : nullptr;
        return hero && !hero->isAirborne();
    }

    static const StaticItemSprite* coinItem(qe::Node* node) {
        auto* item = dynamic_cast<StaticItemSprite*>(node);
        return item && (item->itemType == ITEM_COIN || item->itemType == ITEM_TREASURE) ? item : nullptr;
    }

    // Coins in blocks and under masks count too: they are items until taken.
    void coinsLeft(GameLayer* layer, Report& r) const {
        r.coinsLeft = 0;
        std::fill(std::begin(r.coinsLeftBits), std::end(r.coinsLeftBits), 0);
        // Coins still to be had: placed and falling coins, the coins inside
        // treasures, and treasure coins on their way to the hero.
        int toBeHad = 0;
        r.fallingCoins = 0;
        float nearest = 0;
        const Player* hero = layer->getPlayer();
        for (qe::Node* child : layer->getChildren()) {
            if (const auto* item = coinItem(child)) {
                ++r.coinsLeft;
                toBeHad += item->itemType == ITEM_COIN ? 1 : static_cast<int>(item->treasureCoins.size());
                for (size_t i = 0; i < _coinCells.size(); ++i)
                    if (_coinCells[i].first == item->column && _coinCells[i].second == item->row)
                        setCoinBit(r.coinsLeftBits, i);
            } else if (const auto* falling = fallingCoin(child)) {
                ++r.coinsLeft;
                toBeHad += falling->itemType == ITEM_COIN ? 1 : static_cast<int>(falling->treasureCoins.size());
                const float distance = hero ? hero->getPosition().distance(falling->getPosition()) : 0.f;
                if (r.fallingCoins++ == 0 || distance < nearest) {
                    nearest = distance;
                    r.fallingX = falling->getPositionX();
                    r.fallingY = falling->getPositionY();
                }
            } else if (const auto* coin = dynamic_cast<const TreasureCoinSprite*>(child)) {
                // Released: shown, or waiting to be shown (its launch runs beside its spin).
                if (!coin->collected && (coin->isVisible() || coin->getNumberOfRunningActions() > 1)) ++toBeHad;
            }
        }
        const LevelData* level = LevelData::getInstance();
        r.coinsLost = std::max(0, level->totalCoins - level->coins - toBeHad);
    }

    static const MovingItemSprite* fallingCoin(qe::Node* node) {
        auto* item = dynamic_cast<MovingItemSprite*>(node);
        return item && !item->dead && (item->itemType == ITEM_COIN || item->itemType == ITEM_TREASURE) ? item : nullptr;
    }

    static bool actorsNear(GameLayer* layer) {
        const float heroX = layer->getPlayer()->position.x;
        auto anyIn = [heroX](const auto& actors) {
            for (const auto* actor : actors)
                if (std::fabs(actor->getPositionX() - heroX) <= kNearTiles * kTilePoints) return true;
            return false;
        };
        return anyIn(layer->getEnemies()) || anyIn(layer->getStaticEnemies()) || anyIn(layer->getPlatforms());
    }

    static float goalX(GameLayer* layer) {
        for (qe::Node* child : layer->getChildren())
            if (auto* goal = dynamic_cast<EndPointSprite*>(child)) return goal->getPositionX();
        return 0.f;
    }

    desktop::HeadlessSession& _session;
    pid_t _searcher;
    int _fd = -1;
    int _id = 0;
    PadState _lastHeld = 0;
    std::vector<std::pair<int, int>> _coinCells;
    std::vector<std::pair<int, int>> _breakables;
};

// The first state: the game started as a level run, stopped on the first frame of play.
[[noreturn]] void runRootState(int level, const std::string& map, const desktop::LevelRunSetup& setup,
                               pid_t searcher) {
    signal(SIGCHLD, SIG_IGN);  // the states' children reap themselves
    // No sound device, so that no audio thread holds a lock when a state forks.
    setenv("SDL_AUDIODRIVER", "quimbarra-solver-silent", 1);
    auto r = std::make_unique<Report>();
    desktop::Replay header;
    header.level = map.empty() ? level : 0;
    header.map = map;
    auto* session = new desktop::HeadlessSession();
    std::unique_ptr<desktop::GameStart> game;
    std::string error;
    StateProcess* state = new StateProcess(*session, searcher);
    if (!state->become(0)) _exit(1);
    if (desktop::startLevelRun(*session, game, header, setup, error) != 0) {
        std::snprintf(r->error, sizeof r->error, "%s", error.c_str());
        state->report(*r);
        _exit(1);
    }
    for (int f = 0; f < kStartUpFrameLimit && session->nextPlayFrame() < 0; ++f) session->runFrame(0);
    if (session->nextPlayFrame() < 0)
        std::snprintf(r->error, sizeof r->error, "play never started");
    else if (state->describe(*r) && state->listItems(*r))
        r->status = STATUS_ALIVE;
    state->report(*r);
    if (r->status != STATUS_ALIVE) _exit(1);
    game.release();  // lives as long as the process
    state->serve();
}

// --- The searcher -------------------------------------------------------------------

// What the searcher keeps of a report.
struct Summary {
    float x = 0, y = 0;
    int32_t playFrame = 0;
    int32_t lives = 0;
    int32_t bullets = 0;
    int32_t blockCoinsLeft = 0;
    int32_t coinsLeft = 0;
    uint64_t coinsLeftBits[kCoinWords] = {};
    int32_t fallingCoins = 0;
    float fallingX = 0, fallingY = 0;

    static Summary of(const Report& r) {
        Summary s;
        s.x = r.x;
        s.y = r.y;
        s.playFrame = r.playFrame;
        s.lives = r.lives;
        s.bullets = r.bullets;
        s.blockCoinsLeft = r.blockCoinsLeft;
        s.coinsLeft = r.coinsLeft;
        s.fallingCoins = r.fallingCoins;
        s.fallingX = r.fallingX;
        s.fallingY = r.fallingY;
        std::copy(std::begin(r.coinsLeftBits), std::end(r.coinsLeftBits), s.coinsLeftBits);
        return s;
    }
    bool hasCoin(int i) const { return hasCoinBit(coinsLeftBits, i); }
};


struct CoinItem {
    float x = 0, y = 0;
    int column = 0, row = 0;
    int failures = 0;  // legs aimed at it that found no coin
};

struct Node {
    int id = 0;
    int parent = -1;
    pid_t pid = 0;
    Macro move;
    Summary summary;
    std::vector<desktop::Replay::Span> spans;
    double score = 0;
    bool live = false;        // a process waits for orders
    bool recreating = false;  // being played again to be kept
    bool pinned = false;      // the start of the current leg: kept until the next leg starts
    int leg = 0;              // the leg it was found in
    int waitingChildren = 0;  // children in the frontier
    int runningChildren = 0;  // moves sent, not yet reported
    int triesLeft = 0;        // moves not yet sent
    std::vector<Macro> moves;
};

using Clock = std::chrono::steady_clock;

class Searcher {
public:
    Searcher(int level, const std::string& map, const desktop::LevelRunSetup& setup, const SearchLimits& limits)
        : _level(level), _map(map), _setup(setup), _limits(limits), _self(getpid()) {}

    SearchResult run() {
        _started = Clock::now();
        _fd = openBound(_self, -1);
        if (_fd < 0) return failure("cannot open the searcher's socket");
        pid_t root = fork();
        if (root == 0) {
            close(_fd);
            runRootState(_level, _map, _setup, _self);
        }
        if (root < 0) return failure("fork failed");
        _rootPid = root;
        auto first = std::make_unique<Report>();
        if (!await(*first) || first->status != STATUS_ALIVE) {
            quitAll();
            return failure(first->error[0] ? first->error : "the level did not start");
        }
        Node rootNode;
        rootNode.id = 0;
        rootNode.pid = first->pid;
        rootNode.summary = Summary::of(*first);
        rootNode.live = true;
        _nodes.push_back(rootNode);
        _result.goalX = first->goalX;
        _result.furthestX = first->x;
        for (int i = 0; i < first->coinItems; ++i) {
            CoinItem coin;
            coin.x = first->coinX[i];
            coin.y = first->coinY[i];
            coin.column = first->coinColumn[i];
            coin.row = first->coinRow[i];
            _coins.push_back(coin);
        }
        if (_limits.everyCoin) {
            _checkpoints.push_back({0, {}, {}});
            _nodes[0].pinned = true;
            beginLeg();
        }
        else
            startExpanding(0);
        loop();
        quitAll();
        _result.seconds = seconds();
        _result.tries = _tries;
        return _result;
    }

private:
    SearchResult failure(const std::string& why) {
        _result.error = why;
        _result.seconds = seconds();
        return _result;
    }

    double seconds() const { return std::chrono::duration<double>(Clock::now() - _started).count(); }

    bool await(Report& r) {
        ssize_t got = 0;
        if (!receive(_fd, &r, sizeof r, kReportWaitMillis, got)) return false;
        return got >= static_cast<ssize_t>(offsetof(Report, spans));
    }

    void order(const Node& to, const Order& o) { sendTo(_fd, _self, to.id, o); }

    void quit(Node& n) {
        if (!n.live) return;
        Order o;
        o.kind = ORDER_QUIT;
        order(n, o);
        n.live = false;
    }

    void quitAll() {
        // Moves still out may end in kept states, which are told to go too.
        auto r = std::make_unique<Report>();
        while (_outstanding > 0 && await(*r)) {
            --_outstanding;
            if (r->id > 0 && r->id < static_cast<int>(_nodes.size()) && r->status == STATUS_ALIVE &&
                _nodes[static_cast<size_t>(r->id)].recreating) {
                _nodes[static_cast<size_t>(r->id)].live = true;
            }
        }
        for (Node& n : _nodes) quit(n);
        if (_rootPid > 0) {
            int status = 0;
            waitpid(_rootPid, &status, 0);
        }
        close(_fd);
    }

    void startExpanding(int id) {
        Node& n = _nodes[static_cast<size_t>(id)];
        n.moves.clear();
        for (const Macro& m : allMacros(_limits.everyCoin)) {
            if (std::strncmp(m.name, "throw", 5) == 0 && n.summary.bullets <= 0) continue;
            n.moves.push_back(m);
        }
        n.triesLeft = static_cast<int>(n.moves.size());
        _expanding.push_back(id);
    }

    double scoreOf(const Report& r) const {
        const int livesLost = std::max(0, _nodes[0].summary.lives - r.lives);
        const double lost = kScorePerFrame * r.playFrame + kScorePerLifeLost * livesLost;
        if (!_limits.everyCoin) return r.x + kScorePerCoin * r.coins - lost;
        if (_target == kGoal) return r.x - lost;
        const float height = _levelApproach ? kLevelApproachWeight * (r.y - _targetY) : r.y - _targetY;
        return -std::hypot(r.x - _targetX, height) - lost;
    }

    // --- Legs of a three-star run ---

    // Starts a leg from the newest checkpoint: its target is the leftmost
    // coin left that failed least often and has not failed from there. With
    // none, the search goes back a checkpoint.
    void beginLeg() {
        Checkpoint& here = _checkpoints.back();
        const Node& start = _nodes[static_cast<size_t>(here.id)];
        _target = kGoal;
        if (_urgent >= 0 && (!start.summary.hasCoin(_urgent) || here.failed.count(_urgent))) _urgent = -1;
        for (size_t i = 0; i < _coins.size() && _urgent < 0; ++i) {
            const int c = static_cast<int>(i);
            if (!start.summary.hasCoin(c) || here.failed.count(c)) continue;
            if (_target < 0 || std::make_pair(_coins[i].failures, _coins[i].x) <
                                   std::make_pair(_coins[static_cast<size_t>(_target)].failures,
                                                  _coins[static_cast<size_t>(_target)].x))
                _target = c;
        }
        // A checkpoint from which several coins failed is likely a dead end
        // (a lift gone, a ledge left behind): trying all its coins costs
        // more than going back.
        if (_urgent >= 0) _target = _urgent;
        // A coin far behind (a block passed by): from a checkpoint before it, not from here.
        if (_target >= 0 && _target != _urgent && _coins[static_cast<size_t>(_target)].x < start.summary.x - kLegSpanPoints &&
            backOffFor(_target))
            return;
        if (_target < 0 && start.summary.fallingCoins > 0 && !here.failed.count(kFallingCoin)) _target = kFallingCoin;
        const bool deadEnd = _urgent < 0 && static_cast<int>(here.failed.size()) >= kFailuresBeforeGoingBack && _checkpoints.size() > 1;
        if (deadEnd || (_target == kGoal && (start.summary.coinsLeft > 0 || here.failed.count(kGoal)))) {
            backtrack();
            return;
        }
        _strictLives = true;
        _levelApproach = false;
        startLeg();
    }

    void startLeg() {
        ++_leg;
        _legTries = 0;
        _frontier = {};
        _expanding.clear();
        _seen.clear();
        _timesInCell.clear();
        _legStart = _checkpoints.back().id;
        Node& start = _nodes[static_cast<size_t>(_legStart)];
        if (_target >= 0) {
            _targetX = _coins[static_cast<size_t>(_target)].x;
            _targetY = _coins[static_cast<size_t>(_target)].y;
        } else if (_target == kFallingCoin) {
            _targetX = start.summary.fallingX;
            _targetY = start.summary.fallingY;
        } else {
            _targetX = _result.goalX;
            _targetY = start.summary.y;
        }
        // A long way (the goal from a hidden room at the start, say) gets
        // moves in proportion to its length.
        const float way = std::fabs(_targetX - start.summary.x);
        _legBudget = static_cast<int>(static_cast<float>(_limits.legTries) * std::max(1.f, way / kLegSpanPoints));
        start.pinned = true;
        start.leg = _leg;
        startExpanding(_legStart);
    }

    // Nothing more from the newest checkpoint: the one before it tries again,
    // without taking the coins that led there.
    void backtrack() {
        if (_checkpoints.size() < 2 || _backtracks >= kMaxBacktracks) {
            // Named from the checkpoint that got furthest.
            const int here = _checkpoints.back().id;
            const bool deeper = _deepest >= 0 && _nodes[static_cast<size_t>(_deepest)].summary.coinsLeft <
                                                     _nodes[static_cast<size_t>(here)].summary.coinsLeft;
            stuck(_nodes[static_cast<size_t>(deeper ? _deepest : here)]);
            return;
        }
        ++_backtracks;
        Node& dead = _nodes[static_cast<size_t>(_checkpoints.back().id)];
        const Summary left = dead.summary;
        if (_deepest < 0 || left.coinsLeft < _nodes[static_cast<size_t>(_deepest)].summary.coinsLeft) _deepest = dead.id;
        dead.pinned = false;
        quit(dead);
        _checkpoints.pop_back();
        Checkpoint& before = _checkpoints.back();
        const Node& from = _nodes[static_cast<size_t>(before.id)];
        CoinBits deadEnd{};
        for (size_t i = 0; i < _coins.size(); ++i) {
            const int c = static_cast<int>(i);
            if (from.summary.hasCoin(c) && !left.hasCoin(c)) {
                before.failed.insert(c);
                setCoinBit(deadEnd.data(), i);
                ++_coins[i].failures;
            }
        }
        before.forbidden.push_back(deadEnd);
        quitUnpinned();
        beginLeg();
    }

    // Every coin left failed from every checkpoint kept: the run cannot be found.
    void stuck(const Node& start) {
        std::string cells;
        for (size_t i = 0; i < _coins.size(); ++i) {
            if (!start.summary.hasCoin(static_cast<int>(i))) continue;
            cells += (cells.empty() ? "" : " ") + std::to_string(_coins[i].column) + "," + std::to_string(_coins[i].row);
            _result.coinsOutOfReach.emplace_back(_coins[i].column, _coins[i].row);
        }
        _result.error = (cells.empty() ? "the goal was not reached after every coin, from x "
                                       : "no coin left was reached from x ") +
                        std::to_string(static_cast<int>(start.summary.x)) +
                        (cells.empty() ? "" : " (items left at column,row: " + cells + ")");
        _done = true;
    }

    // The items the newest checkpoint still has, as cells (column,row), "!"
    // after those whose legs failed from it; then where the hero stands.
    std::string itemsLeftAtNewest() const {
        const auto& c = _checkpoints.back();
        const Summary& at = _nodes[static_cast<size_t>(c.id)].summary;
        std::string cells;
        for (size_t i = 0; i < _coins.size(); ++i) {
            if (!at.hasCoin(static_cast<int>(i))) continue;
            cells += " " + std::to_string(_coins[i].column) + "," + std::to_string(_coins[i].row) +
                     (c.failed.count(static_cast<int>(i)) ? "!" : "");
        }
        if (at.fallingCoins > 0) cells += " " + std::to_string(at.fallingCoins) + " falling";
        if (c.failed.count(kGoal)) cells += " goal!";
        return " (items left at column,row:" + cells + "; hero at x " + std::to_string(static_cast<int>(at.x)) +
               " y " + std::to_string(static_cast<int>(at.y)) + " with " + std::to_string(at.bullets) + " throwing stars)";
    }

    // The state took, since this checkpoint, only coins whose taking led to a
    // dead end. Taking one of them with another is new: the top of an arch of
    // coins is reached only by the jump that takes its sides too.
    bool takesForbidden(const Report& r) const {
        const Summary& from = _nodes[static_cast<size_t>(_checkpoints.back().id)].summary;
        for (const CoinBits& deadEnd : _checkpoints.back().forbidden) {
            bool tookAny = false, tookOther = false;
            for (int w = 0; w < kCoinWords; ++w) {
                const uint64_t taken = from.coinsLeftBits[w] & ~r.coinsLeftBits[w];
                tookAny = tookAny || taken != 0;
                tookOther = tookOther || (taken & ~deadEnd[static_cast<size_t>(w)]) != 0;
            }
            if (tookAny && !tookOther) return true;
        }
        return false;
    }

    // A throwing star gone on something else while fewer are left than
    // coins sealed in blocks: the stars are owed to those blocks.
    bool spendsStarOwed(const Report& r) const {
        const Summary& from = _nodes[static_cast<size_t>(_legStart)].summary;
        return r.starsInFlight == 0 && r.bullets < r.blockCoinsLeft && r.bullets < from.bullets &&
               r.blockCoinsLeft >= from.blockCoinsLeft;
    }

    // A leg ends on any coin taken; one going back for a coin left behind
    // ends only on that coin (the sides of an arch come with its top).
    bool reachesLegEnd(const Report& r) const {
        const Summary& from = _nodes[static_cast<size_t>(_legStart)].summary;
        if (r.coinsLeft >= from.coinsLeft) return false;
        if (_target < 0 || _target != _urgent) return true;
        return !hasCoinBit(r.coinsLeftBits, _target);
    }

    // The leg's coin failed behind the hero: the search goes back to the
    // newest checkpoint not past it (each coin once) and heads for it first.
    bool backOffFor(int coin) {
        const CoinItem& c = _coins[static_cast<size_t>(coin)];
        const Summary& here = _nodes[static_cast<size_t>(_checkpoints.back().id)].summary;
        if (_checkpoints.size() < 2 || _backtracks >= kMaxBacktracks || c.x > here.x - kPassedPoints ||
            !_backedOffFor.insert(coin).second)
            return false;
        size_t keep = 0;
        for (size_t k = _checkpoints.size() - 1; k-- > 0;) {
            if (_nodes[static_cast<size_t>(_checkpoints[k].id)].summary.x <= c.x) {
                keep = k;
                break;
            }
        }
        ++_backtracks;
        while (_checkpoints.size() > keep + 1) {
            Node& dropped = _nodes[static_cast<size_t>(_checkpoints.back().id)];
            if (_deepest < 0 || dropped.summary.coinsLeft < _nodes[static_cast<size_t>(_deepest)].summary.coinsLeft)
                _deepest = dropped.id;
            dropped.pinned = false;
            quit(dropped);
            _checkpoints.pop_back();
        }
        quitUnpinned();
        _urgent = coin;
        beginLeg();
        return true;
    }

    // Quits every live state but the checkpoints.
    void quitUnpinned() {
        for (Node& n : _nodes)
            if (n.live && !n.pinned) quit(n);
    }

    // The leg found no coin: first it tries again allowing lives to be lost,
    // then its target waits and the next one is tried.
    void legFailed() {
        quitUnpinned();
        if (_strictLives) {
            _strictLives = false;
            startLeg();
            return;
        }
        if (!_levelApproach && _target >= 0) {
            _levelApproach = true;
            startLeg();
            return;
        }
        if (_target >= 0 && _target == _urgent) _urgent = -1;
        else if (_target >= 0 && backOffFor(_target)) return;
        if (_target >= 0) ++_coins[static_cast<size_t>(_target)].failures;
        _checkpoints.back().failed.insert(_target);
        beginLeg();
    }

    // A state that took a coin becomes the newest checkpoint.
    void addCheckpoint(Node& n) {
        n.pinned = true;
        _checkpoints.push_back({n.id, {}, {}});
        if (_checkpoints.size() > static_cast<size_t>(kCheckpointsKept)) {
            Node& oldest = _nodes[static_cast<size_t>(_checkpoints.front().id)];
            oldest.pinned = false;
            quit(oldest);
            _checkpoints.erase(_checkpoints.begin());
        }
        quitUnpinned();
        beginLeg();
    }

    // A state that took a coin: played again to be kept, it starts the next leg.
    void legReached(int id) {
        _advancingId = recreate(id);
        _advancing = true;
        _expanding.clear();
    }

    // Asks the state's parent to play its move again and keep the state, under
    // a new id: the process that tried the move may not have let go of the old
    // one's address yet.
    int recreate(int id) {
        Node kept = _nodes[static_cast<size_t>(id)];
        kept.id = static_cast<int>(_nodes.size());
        kept.recreating = true;
        _nodes.push_back(kept);
        Node& parent = _nodes[static_cast<size_t>(kept.parent)];
        ++parent.runningChildren;
        Order o;
        o.kind = ORDER_TRY;
        o.child = kept.id;
        o.keep = 1;
        o.move = kept.move;
        order(parent, o);
        ++_outstanding;
        return kept.id;
    }

    // For a three-star run a throw or a smashed block makes a place new:
    // the way to a coin in a block goes through both.
    using Cell = std::tuple<int, int, int, int, int, int, int>;
    using Key = std::pair<Cell, int>;  // the cell and the stretch of time (-1: any)
    Cell cellOf(const Report& r) const {
        const bool stars = _limits.everyCoin;
        return Cell(static_cast<int>(std::floor(r.x / kCellPoints)), static_cast<int>(std::floor(r.y / kCellPoints)),
                    static_cast<int>(std::lround(r.vx / kSpeedStep)), r.airborne, r.airborne ? r.jumpCount : 0,
                    stars ? r.bullets : 0, stars ? r.blocksLeft : 0);
    }

    // A state is worth keeping when no state of its cell (and time) was better.
    bool isNew(const Report& r) {
        const Cell cell = cellOf(r);
        const Key key(cell, r.actorsNear ? r.playFrame / kTimeStepFrames : -1);
        auto it = _seen.find(key);
        const auto rank = std::make_tuple(r.lives, r.coins, -r.playFrame);
        if (it != _seen.end() && it->second >= rank) return false;
        if (it == _seen.end() && key.second >= 0 && _timesInCell[cell]++ >= kTimesPerCell) return false;
        _seen[key] = rank;
        return true;
    }

    // Sends moves while fewer than the allowed number are out.
    void sendTries() {
        while (!_advancing && _outstanding < _limits.parallelTries && !_expanding.empty()) {
            Node& n = _nodes[static_cast<size_t>(_expanding.front())];
            if (!n.live || n.triesLeft == 0) {
                _expanding.erase(_expanding.begin());
                releaseIfDone(n);
                continue;
            }
            const Macro move = n.moves[n.moves.size() - static_cast<size_t>(n.triesLeft)];
            --n.triesLeft;
            Node child;
            child.id = static_cast<int>(_nodes.size());
            child.parent = n.id;
            child.move = move;
            child.leg = _leg;
            Order o;
            o.kind = ORDER_TRY;
            o.child = child.id;
            o.keep = 0;
            o.move = move;
            const int parentId = n.id;
            ++n.runningChildren;
            _nodes.push_back(child);
            order(_nodes[static_cast<size_t>(parentId)], o);
            ++_outstanding;
            ++_tries;
            ++_legTries;
        }
    }

    void releaseIfDone(Node& n) {
        if (n.live && !n.pinned && n.triesLeft == 0 && n.waitingChildren == 0 && n.runningChildren == 0) quit(n);
    }

    // The best waiting state, asked for again from its parent to be kept.
    bool recreateBest() {
        while (!_frontier.empty()) {
            const int id = _frontier.top().second;
            _frontier.pop();
            const int parentId = _nodes[static_cast<size_t>(id)].parent;
            if (!_nodes[static_cast<size_t>(parentId)].live) continue;
            --_nodes[static_cast<size_t>(parentId)].waitingChildren;
            recreate(id);
            return true;
        }
        return false;
    }

    void onReport(const Report& r) {
        --_outstanding;
        if (r.id <= 0 || r.id >= static_cast<int>(_nodes.size())) return;
        Node& n = _nodes[static_cast<size_t>(r.id)];
        Node& parent = _nodes[static_cast<size_t>(n.parent)];
        --parent.runningChildren;
        if (n.leg != _leg || (_advancing && r.id != _advancingId)) {
            // From a leg given up or left behind: a kept state goes at once.
            if (n.recreating && r.status == STATUS_ALIVE) {
                n.live = true;
                quit(n);
            }
            return;
        }
        if (_advancing) {
            n.recreating = false;
            if (r.status != STATUS_ALIVE || r.coinsLeft != n.summary.coinsLeft) {
                _result.error = "a move played twice from the same state ended differently";
                _done = true;
                return;
            }
            n.pid = r.pid;
            n.live = true;
            _advancing = false;
            addCheckpoint(n);
            return;
        }
        if (n.recreating) {
            n.recreating = false;
            releaseIfDone(parent);
            if (r.status != STATUS_ALIVE || r.x != n.summary.x || r.y != n.summary.y ||
                r.playFrame != n.summary.playFrame) {
                _result.error = "a move played twice from the same state ended differently";
                _done = true;
                return;
            }
            n.pid = r.pid;
            n.live = true;
            startExpanding(n.id);
            return;
        }
        n.summary = Summary::of(r);
        n.spans.assign(r.spans, r.spans + std::max(0, std::min(r.spanCount, kMaxSpans)));
        _result.furthestX = std::max(_result.furthestX, r.x);
        _result.mostCoins = std::max(_result.mostCoins, int(r.coins));
        _result.totalCoins = r.totalCoins;
        // The goal touched with coins left ends a line that cannot give three stars.
        if (r.status == STATUS_COMPLETED && _limits.everyCoin && r.coins < r.totalCoins) {
            releaseIfDone(parent);
            return;
        }
        if (r.status == STATUS_COMPLETED) {
            finish(n);
            return;
        }
        if (r.status == STATUS_FAILED) {
            _result.error = r.error;
            _done = true;
            return;
        }
        if (_limits.everyCoin && r.status == STATUS_ALIVE) {
            // A state no three-star run goes on from.
            if ((_strictLives && r.lives < _nodes[static_cast<size_t>(_legStart)].summary.lives) || r.coinsLost > 0 ||
                takesForbidden(r) || spendsStarOwed(r)) {
                releaseIfDone(parent);
                return;
            }
            if (reachesLegEnd(r)) {
                legReached(n.id);
                return;
            }
        }
        if (r.status != STATUS_ALIVE || !isNew(r)) {
            releaseIfDone(parent);
            return;
        }
        n.score = scoreOf(r);
        ++parent.waitingChildren;
        _frontier.push({n.score, n.id});
        prune();
    }

    // Too many processes: the live state whose best waiting child scores
    // lowest goes, with its waiting children.
    void prune() {
        int live = 0;
        for (const Node& n : _nodes) live += n.live ? 1 : 0;
        if (live <= _limits.maxLiveStates) return;
        std::map<int, double> best;
        std::priority_queue<std::pair<double, int>> copy = _frontier;
        while (!copy.empty()) {
            auto [score, id] = copy.top();
            copy.pop();
            int parent = _nodes[static_cast<size_t>(id)].parent;
            if (!best.count(parent)) best[parent] = score;
        }
        int worst = -1;
        double worstScore = 0;
        for (const auto& [id, score] : best) {
            const Node& n = _nodes[static_cast<size_t>(id)];
            if (!n.live || n.pinned || n.triesLeft > 0 || n.runningChildren > 0) continue;
            if (worst < 0 || score < worstScore) {
                worst = id;
                worstScore = score;
            }
        }
        if (worst < 0) return;
        Node& victim = _nodes[static_cast<size_t>(worst)];
        victim.waitingChildren = 0;
        quit(victim);
    }

    void loop() {
        auto r = std::make_unique<Report>();
        while (!_done) {
            if (_tries >= _limits.maxTries || seconds() > _limits.maxSeconds) {
                _result.error = "gave up after " + std::to_string(_tries) + " moves";
                if (_limits.everyCoin) {
                    const Summary& at = _nodes[static_cast<size_t>(_checkpoints.back().id)].summary;
                    _result.error += "; newest checkpoint at x " + std::to_string(static_cast<int>(at.x)) +
                                     ", frame " + std::to_string(at.playFrame) + ", " +
                                     std::to_string(at.coinsLeft) + " items left, " + std::to_string(_backtracks) +
                                     " times gone back" + itemsLeftAtNewest();
                }
                return;
            }
            if (_limits.everyCoin && !_advancing && _legTries >= _legBudget) {
                legFailed();
                continue;
            }
            sendTries();
            if (_expanding.empty() && _outstanding == 0 && !_advancing && !recreateBest()) {
                if (_limits.everyCoin) {
                    legFailed();
                    continue;
                }
                _result.error = "every reachable state was tried";
                return;
            }
            if (_outstanding == 0) continue;
            if (!await(*r)) {
                _result.error = "a state stopped answering";
                return;
            }
            onReport(*r);
        }
    }

    // The winning line, from the start to the move that completed the level.
    void finish(const Node& leaf) {
        std::vector<const Node*> line;
        for (const Node* n = &leaf; n->parent >= 0; n = &_nodes[static_cast<size_t>(n->parent)]) line.push_back(n);
        std::reverse(line.begin(), line.end());
        desktop::Replay replay;
        replay.level = _map.empty() ? _level : 0;
        replay.map = _map;
        for (const Node* n : line)
            for (const desktop::Replay::Span& span : n->spans)
                if (replay.spans.empty() || replay.spans.back().held != span.held) replay.spans.push_back(span);
        replay.length = leaf.summary.playFrame;
        _result.replay = replay;
        _result.solved = true;
        _done = true;
    }

    int _level;
    std::string _map;
    desktop::LevelRunSetup _setup;
    SearchLimits _limits;
    pid_t _self;
    pid_t _rootPid = -1;
    int _fd = -1;
    Clock::time_point _started;
    std::vector<Node> _nodes;
    std::vector<int> _expanding;
    std::priority_queue<std::pair<double, int>> _frontier;
    std::map<Key, std::tuple<int, int, int>> _seen;
    std::map<Cell, int> _timesInCell;
    std::vector<CoinItem> _coins;
    int _leg = 0;
    int _legStart = 0;
    int _legTries = 0;
    int _target = kGoal;         // the coin the leg heads for, or kGoal, or kFallingCoin
    float _targetX = 0, _targetY = 0;
    int _legBudget = 0;          // moves the leg may try
    struct Checkpoint {
        int id;               // a live state that took a coin (or the first state)
        std::set<int> failed;     // coins whose legs failed from it (-1: the goal)
        std::vector<CoinBits> forbidden;  // sets of coins whose taking from it led to a dead end
    };
    std::vector<Checkpoint> _checkpoints;  // oldest first; the newest starts the legs
    int _backtracks = 0;
    int _deepest = -1;  // the checkpoint given up with the fewest coins left
    int _urgent = -1;   // a coin left behind that the search went back for
    std::set<int> _backedOffFor;
    bool _strictLives = true;    // the leg's first try keeps every life
    bool _levelApproach = false;  // its last try heads for the coin's height first
    bool _advancing = false;     // waiting for the state that took a coin to be kept
    int _advancingId = -1;
    int _outstanding = 0;
    int _tries = 0;
    bool _done = false;
    SearchResult _result;
};

} // namespace

bool playInFreshProcess(const desktop::Replay& replay, const desktop::LevelRunSetup& setup, desktop::RunResult& result,
                        std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = "pipe failed";
        return false;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        desktop::RunResult played;
        std::string why;
        std::string text = desktop::playReplay(replay, setup, played, why) ? "ok " + desktop::formatRunResult(played)
                                                                           : "error " + why;
        ssize_t ignored = write(pipeFds[1], text.data(), text.size());
        (void)ignored;
        _exit(0);
    }
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        error = "fork failed";
        return false;
    }
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (text.compare(0, 3, "ok ") == 0 && desktop::parseRunResult(text.substr(3), result)) return true;
    error = text.compare(0, 6, "error ") == 0 ? text.substr(6) : "the replay's process ended without a result";
    return false;
}

SearchResult solveLevel(int level, const std::string& map, const desktop::LevelRunSetup& setup,
                        const SearchLimits& limits) {
    Searcher searcher(level, map, setup, limits);
    SearchResult result = searcher.run();
    if (!result.solved) return result;
    // The line once more from the start, in the exact set-up of a level run.
    desktop::LevelRunSetup fresh = setup;
    fresh.dataDir = setup.dataDir + "-check";
    desktop::RunResult played;
    std::string error;
    if (!playInFreshProcess(result.replay, fresh, played, error)) {
        result.solved = false;
        result.error = "the winning line could not be played again: " + error;
        return result;
    }
    if (!winsLevel(played, limits.everyCoin)) {
        result.solved = false;
        result.error = "the winning line played again ends " + desktop::formatRunResult(played);
        return result;
    }
    result.replay.expect(played);
    return result;
}

bool winsLevel(const desktop::RunResult& played, bool everyCoin) {
    return played.outcome == "completed" && (!everyCoin || played.coins >= played.totalCoins);
}

} // namespace solver
