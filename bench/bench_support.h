#pragma once
// What the benchmarks share: the engines they run on, and the reference run of
// a statement bare through the engine's own client library.
#include "db.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace bv::bench {

// Runs `sql` ("?" parameters) with `values`; returns the rows read, -1 on
// failure. `bytes`, when given, gets the size of the whole result as libpq
// holds it (each cell's text and its 16-byte slot), on either engine.
int bareSelect(const Db &db, const QString &sql, const QVariantList &values, qint64 *bytes = nullptr);

// The PostgreSQL cluster BORVINAT_TEST_PG names ("host:port:user:password"),
// at its database "postgres"; nullopt when none is named.
std::optional<ConnectionParams> clusterParams();

// Runs `run` on a fresh SQLite database, and on a fresh PostgreSQL database
// when BORVINAT_TEST_PG names a cluster ("host:port:user:password"); a
// database that cannot be opened is reported on `out`.
void onEachEngine(QTextStream &out, const std::function<void(const QString &engine, Db &db)> &run);

// `count` studies contractors, a third of them firms, every fourth with a few
// attachments, in one transaction.
void fillStudyContractors(const Db &db, int count);

// Surveying instruments up to `count` in all, in turn in each county of the
// village registry and of three models, three events for every tenth, in one
// transaction.
void fillCameras(const Db &db, int count);

// Attachments in `table` up to `count` in all, spread in turn over the rows of
// `owners` (their id in `ownerColumn`), each a small file under one of four
// descriptions, in one transaction. The lists never read the files.
void fillAttachments(const Db &db, const QString &table, const QString &ownerColumn, const QString &owners, int count);

// Meeting guests up to `count` in all, spread in turn over the studies, of
// eight offices, dated over four years, in one transaction.
void fillMeetingGuests(const Db &db, int count);

// Milliseconds taken by `work`.
template <typename F>
double timed(F &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The median of timings.
inline double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// The medians of a program run and its bare reference: both once to warm the
// caches, then in turn, so that neither profits from the order.
struct Timing {
    double program = 0, bare = 0;
    // The median of each round's program time over its bare time: on a noisy
    // machine the two runs of a round see the same load, where the two
    // medians may come from different minutes.
    double ratio = 0;
};
// Runs `program` and `bare` by turns after a warm-up, `rounds` times at least
// and, for short statements, on until about a second has passed (at most
// five times as many rounds), since a short run is the noisiest.
template <typename Program, typename Bare>
Timing alternate(int rounds, Program &&program, Bare &&bare)
{
    program();
    bare();
    std::vector<double> p, b, ratios;
    double spent = 0;
    for (int i = 0; i < rounds || (spent < 1000 && i < 5 * rounds); ++i) {
        p.push_back(timed(program));
        b.push_back(timed(bare));
        spent += p.back() + b.back();
        if (b.back() > 0)
            ratios.push_back(p.back() / b.back());
    }
    return {median(p), median(b), ratios.empty() ? 0 : median(ratios)};
}

// The table of a program search beside its bare statement: the heading, then
// one line per case with the medians of runs that alternate after a warm-up.
void printTimingHeading(QTextStream &out);
template <typename Program, typename Bare>
void timeAgainstBare(QTextStream &out, const QString &name, int rounds, Program &&program, Bare &&bare)
{
    int rows = program();
    bare();
    std::vector<double> programRuns, bareRuns;
    for (int i = 0; i < rounds; ++i) {
        programRuns.push_back(timed([&] { rows = program(); }));
        bareRuns.push_back(timed(bare));
    }
    const double p = median(programRuns), b = median(bareRuns);
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
               .arg(name.leftJustified(14))
               .arg(rows, 7)
               .arg(p, 10, 'f', 1)
               .arg(b, 9, 'f', 1)
               .arg(b > 0 ? p / b : 0, 6, 'f', 2);
}

}  // namespace bv::bench
