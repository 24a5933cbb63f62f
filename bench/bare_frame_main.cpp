// quillo_bare_frame: shows the bare Qt frame and runs until closed. The start-up benchmark runs
// it as a whole process beside the viewer, each with the first-paint probe on.
#include "bare_frame.h"

#include "kit/first_paint_probe.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quillo::kit::installFirstPaintProbe();
    QMainWindow frame;
    quillo::bench::buildBareFrame(frame);
    frame.show();
    return QApplication::exec();
}
