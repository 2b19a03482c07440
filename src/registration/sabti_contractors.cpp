/*
 * Defines the single static ContractorBook describing registration contractors: their table and
 * attachment table, the 33 columns after id in table order, the job table that refers to them, the
 * key and duplicate column groups, the duplicate message and the register, edit and delete log
 * captions. It is built once, on the first call.
 */
#include "sabti_contractors.h"

namespace bv::sabt {

const ContractorBook &contractorBook()
{
    static const ContractorBook book{
        {QStringLiteral("sabti_peyman"), QStringLiteral("sabti_peyman_pic"), QStringLiteral("company"), false},
        {"typ",       "fname",    "lname",     "company",  "father",    "nation",       "email",
         "madrak",    "reshte",   "mobile",    "tel",      "nezam",     "cod_sabti",    "model",
         "serial",    "cod_karbari", "adr",    "hesab_no", "sodor",     "sh_no",        "zipcode",
         "birthday",  "bank",     "shobe",     "comp_name", "comp_dat", "comp_loc",     "comp_adr",
         "comp_no",   "comp_shenase", "eghtesadi_cod", "tamin_shahr", "tamin_shobe"},
        QStringLiteral("sabti"),
        {QStringLiteral("cod_karbari")},
        {},
        {{QString(), {QStringLiteral("fname"), QStringLiteral("lname"), QStringLiteral("company")}}},
        duplicateContractorMessage,
        QStringLiteral(" ثبت پيمانکار ثبتي جديد  "),
        QStringLiteral("ويرايش پيمانکار ثبتي   "),
        QStringLiteral(" حذف پيمانکار ثبتي  "),
    };
    return book;
}

}  // namespace bv::sabt
