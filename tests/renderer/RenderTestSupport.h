#pragma once
// A headless 960x640 view on the director (design 480x320, content scale 2,
// so one texture pixel is one frame pixel), the fixture sheet's folder as the
// resource root, and the debug log captured.

#include "engine/platform/FileUtils.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/RenderView.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/ResourceFiles.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace qbtest {

constexpr int kFrameWidth = 960;
constexpr int kFrameHeight = 640;
constexpr float kContentScale = 2.f;
inline const std::string kRenderFixtures = std::string(QB_TEST_FIXTURES) + "/render";

using RGBA = std::array<int, 4>;

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Director* director = qe::Director::getInstance();
        director->reset();
        view = qe::RenderView::createOffscreen(kFrameWidth, kFrameHeight);
        ASSERT_NE(view, nullptr) << qe::RenderView::getLastError();
        view->setDesignResolutionSize(480.f, 320.f, qe::ResolutionPolicy::FIXED_HEIGHT);
        director->setRenderView(view);
        director->setContentScaleFactor(kContentScale);
        director->getRenderer()->setClearColor(qe::Color4B(0, 0, 0, 255));
        qe::FileUtils::getInstance()->setResourceRoot(kRenderFixtures);
        qe::setLogSink([this](const std::string& line) { log += line + "\n"; });
    }

    void TearDown() override {
        qe::Director::getInstance()->end();
        qe::SpriteFrameCache::getInstance()->removeSpriteFrames();
        qe::TextureCache::getInstance()->removeAllTextures();
        qe::setLogSink(nullptr);
        qe::FileUtils::getInstance()->setResourceRoot("");
    }

    // Runs the scene for one frame and reads the frame back.
    void renderFrame(qe::Scene* scene) {
        qe::Director* director = qe::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        director->mainLoop(1.f / 60.f);
        ASSERT_TRUE(view->readPixels(pixels, width, height));
    }

    // Frame pixel (x right, y down from the top).
    RGBA pixel(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // The frame pixel under a design point (y up).
    RGBA pixelAtPoint(float x, float y) const {
        return pixel(static_cast<int>(x * 2.f), static_cast<int>(kFrameHeight - y * 2.f));
    }

    qe::RenderView* view = nullptr;  // owned by the director
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    std::string log;
};

inline ::testing::AssertionResult colourNear(const RGBA& actual, const RGBA& expected, int tolerance = 3) {
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "got (" << actual[0] << "," << actual[1] << "," << actual[2]
                                                 << "," << actual[3] << ") expected (" << expected[0] << ","
                                                 << expected[1] << "," << expected[2] << "," << expected[3] << ")";
    return ::testing::AssertionSuccess();
}

const RGBA kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
const RGBA kMagenta{255, 0, 255, 255}, kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

} // namespace qbtest
