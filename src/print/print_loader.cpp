#include "print/print_loader.h"

#include "kit/ui_services.h"
#include "kit/ui_texts.h"

#ifdef QUILLO_PRINT_MODULE
#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>
#endif

namespace quillo::print {

#ifdef QUILLO_PRINT_MODULE

namespace {

/// Stands in for the print code that could not be loaded: every print and the set-up say so.
class UnavailablePrinting final : public Printing {
public:
    UnavailablePrinting(const Texts& texts, QString reason)
        : m_texts(&texts), m_reason(std::move(reason)) {}

    void printerSetup(QWidget* parent) override { warn(parent); }

    void printText(const QString& text, const QString&, QWidget* parent) override {
        if (!text.isEmpty()) warn(parent);
    }

    void printToPdf(const QString&) override {}

private:
    void warn(QWidget* parent) const {
        kit::warningBox(parent, kit::uiText(*m_texts, Text::Print),
                        kit::uiText(*m_texts, Text::NoPrinter) + QLatin1Char('\n') + m_reason);
    }

    const Texts* m_texts;
    QString m_reason;
};

} // namespace

std::unique_ptr<Printing> makePrinting(Settings& settings, const Texts& texts) {
    // Beside the program itself, as its own path says, never where the current folder is.
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                         QStringLiteral(QUILLO_PRINT_MODULE);
    // Stays loaded for the rest of the run: the service's code lives in it.
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        return std::make_unique<UnavailablePrinting>(texts, QString::fromLocal8Bit(dlerror()));
    using Factory = Printing* (*)(Settings&, const Texts&);
    auto* make = reinterpret_cast<Factory>(dlsym(module, "quilloMakePrinting"));
    if (!make)
        return std::make_unique<UnavailablePrinting>(texts, QString::fromLocal8Bit(dlerror()));
    return std::unique_ptr<Printing>(make(settings, texts));
}

#else

std::unique_ptr<Printing> makePrinting(Settings& settings, const Texts& texts) {
    return std::unique_ptr<Printing>(quilloMakePrinting(settings, texts));
}

#endif

} // namespace quillo::print
