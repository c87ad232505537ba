// The main thread's cost of one gem-pack purchase as the billing service
// reports it, with the gem shop open: the purchase update (the merge into
// the bridge's purchase list, its event, the shop asking to consume) and
// the consume answer (its event, the shop's checks, the gift effect made
// and shown, the gems credited with their purchase token and the save handed
// to the writer thread). Only those two runs of the main-thread queue are
// timed; the store's side, which on a phone runs on Java threads, is not.
// Budget: well under 0.05 ms for both.
//
// The save already remembers 100 paid tokens, and each iteration adds one.
// The first repetition holds the run's first purchase, which also makes the
// effect's pictures and sounds ready for the first time.
#include "app/SplashScene.h"
#include "bench/GameView.h"
#include "data/FilePasswordManager.h"
#include "data/UserData.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/platform/FileUtils.h"
#include "platform/Native.h"
#include "platform/NativeCallbacks.h"
#include "platform/NativeServices.h"
#include "ui/BuyGemsShop.h"
#include "ui/EffectGiftRewarded.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr int kPaidBefore = 100;
const char* const kProduct = "com.kelvanto.quimbarra.free.product1";

// A store that consumes every purchase at once, answering as the Java side would.
struct InstantStore : Native::Services {
    void consumeAsync(const std::string& purchaseToken) override {
        Native::Callbacks::onConsumeFinished(purchaseToken, true);
    }
};

std::string purchaseText(const std::string& token) {
    Native::Purchase p;
    p.orderId = "GPA.bench";
    p.packageName = "com.kelvanto.quimbarra.free";
    p.productId = kProduct;
    p.purchaseTime = "1700000000000";
    p.purchaseToken = token;
    return p.toJSONString();
}

qe::Scene* shopScene() {
    static qe::Scene* scene = nullptr;
    if (scene) return scene;
    static InstantStore store;
    qe::Director* director = qe::Director::getInstance();
    bench::useGameViewAndResources(960, 640, QB_ASSETS_DIR);
    qe::FileUtils* files = qe::FileUtils::getInstance();
    std::string dir = (std::filesystem::temp_directory_path() / "quimbarra_bench_purchase_XXXXXX").string();
    if (!mkdtemp(&dir[0])) std::abort();
    files->setWritablePath(dir);
    FilePasswordManager::installReadHook();
    SplashScene* splash = SplashScene::create(nullptr);
    splash->doCustomPreloader();
    splash->preloadSoundAndMusic();
    splash->cacheSpriteFrames();
    UserData* user = UserData::getInstance();
    for (int i = 0; i < kPaidBefore; ++i) user->creditPurchase("earlier-token-" + std::to_string(i), 0);
    Native::setServices(&store);
    // As at start-up: the process-wide payer hears the events too, and leaves them to the open shop.
    BuyGemsShop::payPurchasesWhileClosed();
    scene = qe::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(kStep);
    if (!BuyGemsShop::show(scene)) std::abort();
    for (int i = 0; i < 30; ++i) director->mainLoop(kStep);
    return scene;
}

double timedRun(qe::MainThreadQueue* queue) {
    const auto start = std::chrono::steady_clock::now();
    queue->runPending();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PurchaseUpdateThroughCredit(benchmark::State& state) {
    qe::Scene* scene = shopScene();
    qe::MainThreadQueue* queue = qe::Director::getInstance()->getScheduler()->getMainThreadQueue();
    int n = 0;
    for (auto _ : state) {
        const std::string token = "bench-token-" + std::to_string(n++);
        BuyGemsShop::pendingProductId() = kProduct;
        Native::Callbacks::onIapPurchaseUpdated({purchaseText(token)});
        double seconds = timedRun(queue);  // the update: merge, event, consume asked
        seconds += timedRun(queue);        // the answer: event, effect, credit, save handed over
        state.SetIterationTime(seconds);
        if (!UserData::getInstance()->isPurchaseCredited(token)) state.SkipWithError("the pack was not paid");
        // The effects would pile up for 4.7 s each; they go between iterations.
        std::vector<qe::Node*> effects;
        for (qe::Node* child : scene->getChildren())
            if (dynamic_cast<EffectGiftRewarded*>(child)) effects.push_back(child);
        for (qe::Node* effect : effects) effect->removeFromParent();
    }
    UserData::flushSaves();
}
BENCHMARK(BM_PurchaseUpdateThroughCredit)->UseManualTime()->Iterations(300)->Repetitions(3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
