#include "overview_pages.h"

#include "nama_koli.h"
#include "pages.h"
#include "rosta_src.h"
#include "windows.h"

namespace bv {

void registerOverviewPages()
{
    pages::registerPage(QStringLiteral("N28"), {[]() -> QDialog & { return windows::get<nama_koli>(); }, {},
                                                [] { windows::get<nama_koli>().prepare(); }});
    // The village search under the main window's menu, and its file.
    pages::registerMainPanel({[](QWidget *parent) -> QWidget * { return new rosta_src(parent); },
                              [](QWidget *panel) { static_cast<rosta_src *>(panel)->focusSearch(); }});
}

}  // namespace bv
