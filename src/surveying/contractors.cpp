/*
 * Gives the surveying unit its one contractor book and an insert that uses it. The book is built
 * on the first call, and the same object is returned afterwards, so every caller sees one
 * instance. That includes the header's table and column accessors, whose references therefore stay
 * valid.
 */
#include "contractors.h"

namespace bv::survey {

const ContractorBook &contractorBook()
{
    static const ContractorBook book{
        {QStringLiteral("peymankar"), QStringLiteral("peymankar_pic")},
        {"typ", "lname", "fname", "father", "sh_no", "nation", "birthday", "sodor", "degree", "zipcode", "adr", "bank",
         "shobe", "hesab_no", "mobile", "phone", "comp_name", "comp_dat", "comp_loc", "comp_adr", "comp_no",
         "comp_shenase", "tamin_shahr", "tamin_shobe", "eghtesadi_cod"},
        QStringLiteral("naghshe"),
        {},
        {},
        // Same family name, given name and company name as another contractor.
        {{QString(), {QStringLiteral("lname"), QStringLiteral("fname"), QStringLiteral("comp_name")}}},
        duplicateContractorMessage,
        QStringLiteral(" ثبت پيمانکار جديد  "),
        QStringLiteral(" ويرايش پيمانکار  "),
        QStringLiteral(" حذف پيمانکار نقشه برداري "),
    };
    return book;
}

qint64 insertContractor(const Db &db, const ContractorTexts &texts, const QString &user)
{
    // The typed texts are first read through the same book, then written under the user, and the
    // new id is returned.
    return bv::insertContractor(db, contractorBook(), texts, readContractor(contractorBook(), texts), user);
}

}  // namespace bv::survey
