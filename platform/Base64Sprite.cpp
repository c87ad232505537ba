/*
 * Turns the text into bytes, the bytes into an image and the image into the sprite's texture; the
 * first step that fails, or text that decodes to no bytes, ends the chain with false.
 */
#include "platform/Base64Sprite.h"

#include "engine/base/Base64.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

#include <vector>

Base64Sprite* Base64Sprite::create(const std::string& text) {
    auto* sprite = new Base64Sprite();
    return qe::createWith(sprite, sprite->initWithBase64(text));
}

bool Base64Sprite::initWithBase64(const std::string& text) {
    std::vector<unsigned char> bytes;
    if (!qe::base64Decode(text, bytes) || bytes.empty()) return false;
    qe::Image image;
    if (!image.initWithImageData(bytes.data(), bytes.size())) return false;
    qe::Texture2D* texture = qe::Texture2D::createWithImage(&image);
    return texture && initWithTexture(texture);
}
