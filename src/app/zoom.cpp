/*
 * Scales the font of the list or text view inside a window and keeps the zoom state as dynamic
 * properties on that view. A shortcut calls zoomView, which gets the current steps, sets a font
 * computed from the stored own font and records the result. currentSteps has to run before the own
 * font is read, because it stores that font.
 */
#include "app/zoom.h"

#include "kit/browse.h"
#include "kit/mdi_frame.h"
#include "kit/text_view.h"

#include <QFont>
#include <QMdiSubWindow>
#include <QShortcut>

#include <algorithm>
#include <cmath>

namespace quillo {

namespace {

// Kept on the view itself, so that each window zooms on its own and forgets it when it closes.
constexpr const char* kOwnFont = "quilloZoomOwnFont";
constexpr const char* kZoomedFont = "quilloZoomedFont";
constexpr const char* kSteps = "quilloZoomSteps";

QWidget* viewIn(QWidget* window) {
    if (!window) return nullptr;
    if (auto* browse = window->findChild<kit::Browse*>()) return browse;
    return window->findChild<kit::TextView*>();
}

QFont scaled(const QFont& own, int steps) {
    // With 3 steps the factor is 1.3, so a 10-point font becomes 13 points.
    const double factor = 1.0 + steps * kZoomPercentStep / 100.0;
    QFont font = own;
    // pixelSize() is -1 for a font sized in points, so each font is scaled in its own unit.
    if (own.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(own.pixelSize() * factor))));
    else
        font.setPointSizeF(std::max(1.0, own.pointSizeF() * factor));
    return font;
}

/// The steps the view stands at; a font set by others since the last zoom becomes its own.
int currentSteps(QWidget* view) {
    // The validity test catches a view without zoom state whose font happens to equal the default
    // QFont an unset property gives.
    if (view->property(kZoomedFont).value<QFont>() != view->font() ||
        !view->property(kSteps).isValid()) {
        view->setProperty(kOwnFont, view->font());
        view->setProperty(kZoomedFont, view->font());
        view->setProperty(kSteps, 0);
    }
    return view->property(kSteps).toInt();
}

} // namespace

int zoomSteps(QWidget* window) {
    QWidget* view = viewIn(window);
    return view ? currentSteps(view) : 0;
}

bool zoomView(QWidget* window, int steps) {
    QWidget* view = viewIn(window);
    if (!view) return false;
    const int now = currentSteps(view);
    const int wanted = steps == 0 ? 0 : std::clamp(now + steps, kZoomMinSteps, kZoomMaxSteps);
    if (wanted == now) return false;
    // Scaling from the own font keeps rounding from adding up over repeated steps.
    const QFont font = scaled(view->property(kOwnFont).value<QFont>(), wanted);
    view->setFont(font);
    // Read back from the view, as setFont() may fill in inherited attributes and currentSteps
    // compares with view->font().
    view->setProperty(kZoomedFont, view->font());
    view->setProperty(kSteps, wanted);
    return true;
}

void installZoom(kit::MdiFrame& frame) {
    const struct {
        QKeyCombination keys;
        int steps;
    } shortcuts[] = {
        {Qt::ControlModifier | Qt::Key_Plus, 1},
        {Qt::ControlModifier | Qt::Key_Equal, 1},
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus, 1},
        {Qt::ControlModifier | Qt::Key_Minus, -1},
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus, -1},
        {Qt::ControlModifier | Qt::Key_0, 0},
        {Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0, 0},
    };
    kit::MdiFrame* f = &frame;
    for (const auto& s : shortcuts) {
        auto* shortcut = new QShortcut(QKeySequence(s.keys), f);
        // Copied into the lambda because the shortcuts array is gone once this function returns.
        const int steps = s.steps;
        QObject::connect(shortcut, &QShortcut::activated, f, [f, steps] {
            if (QMdiSubWindow* sub = f->mdiArea()->currentSubWindow())
                zoomView(sub->widget(), steps);
        });
    }
}

} // namespace quillo
