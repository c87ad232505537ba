/*
 * Builds the view and hands it out only once initialised.
 */
#include "ui/MyScrollView.h"

MyScrollView* MyScrollView::create(const qe::Size& viewSize, qe::Node* container) {
    auto* view = new MyScrollView();
    return qe::createWith(view, view->initWithViewSize(viewSize, container));
}
