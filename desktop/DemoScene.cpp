/*
 * Builds a scene that exercises the engine: textures painted in code, looping actions, a touch
 * listener and, if the game's own sheet loads, a panel of widgets. init() stacks the parts by
 * z-order, from the sky at -2 up to the panel at 2. The shading functions are pure and are called
 * by paint() once per pixel. After init() the scene runs by itself through its actions and
 * callbacks, which share the status label and the count of plays.
 */
#include "desktop/DemoScene.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/ActionTransform.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/ui/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/Slider.h"

#include "app/GameConfigure.h"
#include "data/FilePasswordManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace desktop {

namespace {

using qe::Vec2;

constexpr int kButtonTag = 7;

// A picture drawn per pixel: `shade` returns premultiplied-free RGBA for
// normalised coordinates (-1..1), or alpha 0 outside the shape.
qe::Texture2D* paint(int size, const std::function<qe::Color4B(float, float)>& shade) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size * 2.f - 1.f;
            // The half pixel samples pixel centres, so the picture is symmetric: at size 64 the
            // first column gives -0.984 and the last 0.984.
            float v = (y + 0.5f) / size * 2.f - 1.f;
            qe::Color4B c = shade(u, v);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    auto* image = new qe::Image();
    // Exactly size x size pixels, so the picture always takes them.
    (void)image->initWithRawData(std::move(rgba), size, size);
    qe::Texture2D* texture = qe::Texture2D::createWithImage(image);
    // Drops the reference that came with new; the texture has been made by then.
    image->release();
    return texture;
}

// Clamping comes before the cast because converting a float beyond the byte range is undefined.
// The second ball's red at full light, 250 * 1.1 = 275, becomes 255.
uint8_t clampByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f)); }

// A shaded ball with a dark outline and a highlight.
qe::Color4B ball(float u, float v, qe::Color3B base) {
    float d = std::sqrt(u * u + v * v);
    if (d > 1.f) return qe::Color4B(0, 0, 0, 0);
    if (d > 0.88f) return qe::Color4B(40, 30, 60, 255);
    // Brightness falls with the distance from a point up and left of the middle: 1.1 at that
    // point, about 0.85 at the ball's centre.
    float light = 1.1f - 0.5f * std::sqrt((u + 0.35f) * (u + 0.35f) + (v + 0.35f) * (v + 0.35f));
    return qe::Color4B(clampByte(base.r * light), clampByte(base.g * light), clampByte(base.b * light), 255);
}

// A five-pointed star.
qe::Color4B star(float u, float v) {
    // The quarter turn puts angle 0 at the top row (v = -1), so one tip of the star points up.
    float angle = std::atan2(v, u) + static_cast<float>(M_PI) / 2.f;
    float r = std::sqrt(u * u + v * v);
    // k runs from 0 to 1 across each 72 degree sector. Adding 20 pi keeps fmod's input positive,
    // and as that is exactly 50 sectors it does not shift the pattern.
    float k = std::fmod(angle + 20.f * static_cast<float>(M_PI), 2.f * static_cast<float>(M_PI) / 5.f) /
              (2.f * static_cast<float>(M_PI) / 5.f);
    // The outline's radius is 0.95 at a sector's borders (k = 0 or 1), the tips, and 0.5 in its
    // middle, the notches.
    float edge = 0.5f + 0.45f * std::fabs(k * 2.f - 1.f);
    if (r > edge) return qe::Color4B(0, 0, 0, 0);
    if (r > edge - 0.1f) return qe::Color4B(120, 70, 0, 255);
    return qe::Color4B(255, clampByte(215 - r * 60.f), 40, 255);
}

// A rounded button face.
qe::Color4B button(float u, float v) {
    // dx and dy measure how far the point lies beyond an inner square of half-width 0.7; within
    // 0.3 of that square is button, which rounds the corners. At u = v = 0.95 both are 0.25, d is
    // 0.35, and the pixel stays transparent.
    float dx = std::max(std::fabs(u) - 0.7f, 0.f), dy = std::max(std::fabs(v) - 0.7f, 0.f);
    float d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.3f) return qe::Color4B(0, 0, 0, 0);
    if (d > 0.24f) return qe::Color4B(30, 60, 20, 255);
    float light = v < 0.f ? 1.15f : 0.85f;  // rows run top-down: the top half is lit
    return qe::Color4B(clampByte(90 * light), clampByte(200 * light), clampByte(70 * light), 255);
}

class DemoScene : public qe::Scene {
public:
    static DemoScene* create() {
        auto* scene = new DemoScene();
        return qe::createWith(scene, scene->init());
    }

    bool init() override {
        if (!Scene::init()) return false;
        qe::Size win = qe::Director::getInstance()->getWinSize();
        // Negative z-orders keep sky and ground behind the balls and stars, which are added at the
        // default order.
        addChild(qe::LayerColor::create(qe::Color4B(120, 190, 240, 255)), -2);
        auto* ground = qe::LayerColor::create(qe::Color4B(110, 180, 80, 255), win.width, 60.f);
        addChild(ground, -1);
        addBalls(win);
        addStars(win);
        addButton(win);
        // The panel is optional: without the sheet the scene still comes up with its painted
        // sprites.
        if (loadInterfaceSheet()) addInterfacePanel(win);
        return true;
    }

private:
    void addBalls(const qe::Size& win) {
        const qe::Color3B colours[] = {{230, 80, 70}, {250, 180, 60}, {90, 140, 230}};
        for (int i = 0; i < 3; ++i) {
            // Capturing by reference is fine here, since paint() has finished with the lambda when
            // it returns.
            auto* s = qe::Sprite::createWithTexture(paint(64, [&](float u, float v) { return ball(u, v, colours[i]); }));
            s->setPosition(win.width * (0.2f + 0.25f * i), 80.f);
            addChild(s);
            // The jump has no net movement, so repeating it never makes the ball drift. Time and
            // height grow with i, 1.2 s and 70 up to 1.6 s and 110, which keeps the balls out of
            // step.
            auto* hop = qe::JumpBy::create(1.2f + 0.2f * i, Vec2(0, 0), 70.f + 20.f * i, 1);
            s->runAction(qe::RepeatForever::create(hop));
        }
    }

    void addStars(const qe::Size& win) {
        for (int i = 0; i < 5; ++i) {
            auto* s = qe::Sprite::createWithTexture(paint(48, star));
            // Spreads five stars evenly between margins of 40: in a view 480 wide they stand at
            // 40, 140, 240, 340 and 440.
            s->setPosition(40.f + i * (win.width - 80.f) / 4.f, win.height - 50.f);
            addChild(s);
            auto* spin = qe::RotateBy::create(2.f, 360.f);
            // Down 12 and up 12 cancel out, so each round ends where it began. Spin and drift run
            // side by side because they change different properties.
            auto* drift = qe::Sequence::create(qe::MoveBy::create(1.f, Vec2(0, -12)), qe::MoveBy::create(1.f, Vec2(0, 12)),
                                               nullptr);
            s->runAction(qe::RepeatForever::create(spin));
            s->runAction(qe::RepeatForever::create(drift));
        }
    }

    // The game's main sheet is stored masked; register it as start-up does.
    static bool loadInterfaceSheet() {
        // Hook and password must be in place before the sheet is read below.
        FilePasswordManager::installReadHook();
        FilePasswordManager::getInstance()->setPasswordForFile(
            "images/images.png", GameConfigure::getInstance()->getEncryptDataPassword().c_str());
        return qe::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/images.plist");
    }

    // A nine-slice board with a label, a menu and a slider from the real sheets.
    void addInterfacePanel(const qe::Size& win) {
        // The rectangle marks the middle part that stretches; the borders around it keep their
        // size when the board grows to 200 x 150.
        auto* board = qe::Scale9Sprite::createWithSpriteFrameName("images/board_bg.png", qe::Rect(26, 25, 38, 29));
        if (!board) return;
        board->setContentSize(qe::Size(200, 150));
        board->setPosition(win.width - 115.f, win.height * 0.5f + 10.f);
        addChild(board, 2);
        qe::Size box = board->getContentSize();

        auto* title = qe::Label::createWithBMFont("images/font_words.fnt", "Engine demo");
        if (title) {
            title->setPosition(box.width * 0.5f, box.height - 24.f);
            board->addChild(title);
        }
        // May be null when the font does not load, so the callbacks below that capture it test it
        // first.
        auto* status = qe::Label::createWithBMFont("images/font_words.fnt", "Volume 50%");
        if (status) {
            status->setScale(0.7f);
            status->setPosition(box.width * 0.5f, 58.f);
            board->addChild(status);
        }

        // Makes a menu item from one frame, drawn darker while pressed. A missing frame gives
        // null, and then the whole menu is left out.
        auto makeItem = [](const char* frame) -> qe::MenuItem* {
            auto* normal = qe::Sprite::createWithSpriteFrameName(frame);
            auto* pressed = qe::Sprite::createWithSpriteFrameName(frame);
            if (!normal || !pressed) return nullptr;
            pressed->setColor(qe::Color3B(200, 200, 200));
            return qe::MenuItemSprite::create(normal, pressed);
        };
        qe::MenuItem* play = makeItem("images/btn/btn_play.png");
        qe::MenuItem* soundOn = makeItem("images/btn/btn_sound.png");
        qe::MenuItem* soundOff = makeItem("images/btn/btn_nosound.png");
        if (play && soundOn && soundOff) {
            play->setScale(0.55f);
            play->setCallback([this, status](qe::Ref*) {
                ++_plays;
                if (status) status->setString("Play pressed " + std::to_string(_plays) + "x");
            });
            auto* toggle = qe::MenuItemToggle::createWithCallback(
                [status](qe::Ref* sender) {
                    // Index 0 is soundOn, the first item handed to the toggle.
                    auto* t = static_cast<qe::MenuItemToggle*>(sender);
                    if (status) status->setString(t->getSelectedIndex() == 0 ? "Sound on" : "Sound off");
                },
                soundOn, soundOff, nullptr);
            toggle->setScale(0.55f);
            auto* menu = qe::Menu::create(play, toggle, nullptr);
            menu->alignItemsHorizontallyWithPadding(16.f);
            menu->setPosition(box.width * 0.5f, 96.f);
            board->addChild(menu);
        }

        auto* slider = qe::Slider::create("images/control/ui_setting_bar_bg.png", "images/control/ui_setting_bar_point.png",
                                          "images/control/ui_setting_bar.png");
        if (slider) {
            // Matches the label's opening text "Volume 50%"; the listener is added later, so this
            // call does not reach it.
            slider->setPercent(50);
            slider->setScale(1.2f);
            slider->setPosition(box.width * 0.5f, 30.f);
            slider->addEventListener([status](qe::Ref* sender, qe::Slider::EventType type) {
                if (type != qe::Slider::EventType::ON_PERCENTAGE_CHANGED || !status) return;
                status->setString("Volume " + std::to_string(static_cast<qe::Slider*>(sender)->getPercent()) + "%");
            });
            board->addChild(slider);
        }
    }

    int _plays = 0;

    void addButton(const qe::Size& win) {
        auto* b = qe::Sprite::createWithTexture(paint(96, button));
        b->setPosition(win.width * 0.3f, win.height * 0.5f);
        addChild(b, 1, kButtonTag);
        auto* listener = qe::EventListenerTouchOneByOne::create();
        // A press that the button takes does not go on to listeners below it.
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [b](qe::Touch* t, qe::Event*) {
            // The bounding box is in the parent's coordinates, so the touch is converted to the
            // parent's space, not the button's own. Returning false leaves the touch to others.
            if (!b->getBoundingBox().containsPoint(b->getParent()->convertToNodeSpace(t->getLocation()))) return false;
            // Ends a release animation still under way, whose ScaleTo would otherwise work against
            // the new one.
            b->stopAllActions();
            b->runAction(qe::ScaleTo::create(0.08f, 1.2f));
            b->setColor(qe::Color3B(255, 230, 140));
            return true;
        };
        listener->onTouchEnded = [b](qe::Touch*, qe::Event*) {
            b->setColor(qe::Color3B::WHITE);
            // The easing overshoots, so the button shrinks a little below its normal size before
            // it settles at 1.
            b->runAction(qe::EaseBackOut::create(qe::ScaleTo::create(0.3f, 1.f)));
            b->runAction(qe::RotateBy::create(0.4f, 360.f));
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, b);
    }
};

} // namespace

qe::Scene* createDemoScene() { return DemoScene::create(); }

} // namespace desktop
