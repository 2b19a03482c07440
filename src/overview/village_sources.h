#pragma once
// The five kinds of record a village file gathers, each from its table under
// its own page rights. No widgets.
#include <QString>
#include <vector>

namespace bv::villagefile {

enum class Subsystem { Survey, Studies, Registration, Consultants, Requests };

struct Source {
    Subsystem id;
    QString table;     // the records
    QString pageKey;   // the page whose view right shows them
    QString caption;   // the section's title
    QString amountCaption;  // what a record's amount is, in rials; empty when it has none
    QString paidCaption;    // what is paid of it; empty when the records tell nothing paid
    QString attachmentTable, attachmentOwner;  // empty when the records keep no files
};

// In the order the file shows them.
const std::vector<Source> &sources();
const Source &sourceOf(Subsystem id);

// The unit of every amount the file shows.
inline const QString amountUnit = QStringLiteral("ريال");

// The village registry, which the search reads beside the records.
inline const QString registryTable = QStringLiteral("abadiha");

}  // namespace bv::villagefile
