/*
 * Holds the fixed list of the five record sources. It is built once, on the first call, and kept
 * for the program's life, in the order the village file shows its sections. sourceOf picks an
 * entry by the enum's value.
 */
#include "village_sources.h"

namespace bv::villagefile {

const std::vector<Source> &sources()
{
    // Entries follow the order of Subsystem, which sourceOf relies on: Survey is at index 0 and
    // Requests at 4. Consultants have no amount or paid caption, and Requests have no paid caption
    // or attachment tables. The empty strings mark that.
    static const std::vector<Source> all = {
        {Subsystem::Survey, QStringLiteral("naghshe"), QStringLiteral("naghshe"), QStringLiteral("نقشه برداري"),
         QStringLiteral("مبلغ قرارداد"), QStringLiteral("هزينه نقشه برداري"), QStringLiteral("naghshe_pic"),
         QStringLiteral("naghshe_id")},
        {Subsystem::Studies, QStringLiteral("borvinat"), QStringLiteral("borvinat"), QStringLiteral("مطالعات"),
         QStringLiteral("مبلغ قرارداد"), QStringLiteral("پرداختي بر پايه آخرين وضعيت"),
         QStringLiteral("borvinat_pic"), QStringLiteral("borvinat_id")},
        {Subsystem::Registration, QStringLiteral("sabti"), QStringLiteral("sabt"), QStringLiteral("ثبتي"),
         QStringLiteral("برآورد اوليه"), QStringLiteral("هزينه نقشه برداري"), QStringLiteral("sabti_pic"),
         QStringLiteral("sabti_id")},
        {Subsystem::Consultants, QStringLiteral("moshaveran"), QStringLiteral("moshaveran"), QStringLiteral("مشاوران"),
         {}, {}, QStringLiteral("moshaveran_pic"), QStringLiteral("moshaveran_id")},
        {Subsystem::Requests, QStringLiteral("baravord"), QStringLiteral("darkhast"), QStringLiteral("درخواست برآورد"),
         QStringLiteral("مبلغ برآورد"), {}, {}, {}},
    };
    return all;
}

const Source &sourceOf(Subsystem id)
{
    return sources()[size_t(id)];
}

}  // namespace bv::villagefile
