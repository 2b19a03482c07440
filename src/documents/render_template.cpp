// render_template NAME [--pdf FILE] [--png PREFIX] [--dpi N] [--rows N] [label=value ...]
// Renders a template with its placeholders, or the values given, to a PDF (the
// default, NAME.pdf) or to PNG pages PREFIX-1.png, PREFIX-2.png ... A bound
// template gets N made-up rows.
#include "appsetup.h"
#include "document.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

using namespace bv::report;

namespace {

// Exit code 2 marks bad arguments; failures while rendering exit with 1.
int usage()
{
    std::fprintf(stderr, "usage: render_template NAME [--pdf FILE] [--png PREFIX] [--dpi N] [--rows N] "
                         "[label=value ...]\n       render_template --list\n");
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // With no platform and no display set, the offscreen platform lets it run without a screen; a
    // platform already chosen is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bv::setUpApplication();
    QStringList args = QApplication::arguments().mid(1);
    // --list is recognised only as the first argument.
    if (args.value(0) == QLatin1String("--list")) {
        QTextStream(stdout) << Template::available().join(QLatin1Char('\n')) << '\n';
        return 0;
    }
    // The name must come first; an option in its place is a usage error.
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-')))
        return usage();
    const QString name = args.takeFirst();
    QString pdf, png;
    double dpi = 100;
    int rowCount = 0;
    QList<std::pair<QString, QString>> values;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        // Each option takes the next argument as its value; an option with nothing after it falls
        // through to usage. In a=b=c the label is "a" and the value is "b=c".
        if (a == QLatin1String("--pdf") && !args.isEmpty())
            pdf = args.takeFirst();
        else if (a == QLatin1String("--png") && !args.isEmpty())
            png = args.takeFirst();
        else if (a == QLatin1String("--dpi") && !args.isEmpty())
            dpi = args.takeFirst().toDouble();
        else if (a == QLatin1String("--rows") && !args.isEmpty())
            rowCount = args.takeFirst().toInt();
        else if (a.contains(QLatin1Char('=')) && !a.startsWith(QLatin1Char('-')))
            values.append({a.section(QLatin1Char('='), 0, 0), a.section(QLatin1Char('='), 1)});
        else
            return usage();
    }
    if (pdf.isEmpty() && png.isEmpty())
        pdf = name + QStringLiteral(".pdf");
    // A dpi that is not a number reads as 0 and is rejected, even when no PNG is asked for.
    if (dpi <= 0)
        return usage();
    try {
        Document doc = Document::load(name);
        for (const auto &[label, value] : values)
            doc.setLabel(label, value);
        // A bound template is given placeholder rows; without --rows the count passed is 0.
        if (doc.layoutTemplate().bound)
            doc.setRows(placeholderRows(doc.layoutTemplate(), rowCount));
        if (!pdf.isEmpty()) {
            QString error;
            if (!doc.writePdf(pdf, &error)) {
                std::fprintf(stderr, "%s\n", qPrintable(error));
                return 1;
            }
        }
        if (!png.isEmpty()) {
            int page = 0;
            for (const QImage &image : doc.renderImages(dpi)) {
                // Files are numbered from 1: with the prefix out, the pages are out-1.png,
                // out-2.png and so on.
                const QString file = QStringLiteral("%1-%2.png").arg(png).arg(++page);
                if (!image.save(file)) {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                    return 1;
                }
            }
        }
    } catch (const TemplateError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
    bv::shutDownApplication();
    return 0;
}
