#pragma once
// A keyring of the test run's own, installed for every test so that no test
// reaches the desktop's keyring; a test may make it stop answering.
#include "keyring.h"

#include <QMap>

namespace bv::test {

class FakeKeyring : public Keyring {
public:
    QMap<QString, QString> entries;
    bool answers = true;

    Answer read(const QString &key, QString *secret) override
    {
        if (answers && entries.contains(key))
            *secret = entries.value(key);
        return !answers ? Answer::Unavailable : entries.contains(key) ? Answer::Ok : Answer::NotFound;
    }
    Answer write(const QString &key, const QString &secret) override
    {
        if (answers)
            entries.insert(key, secret);
        return answers ? Answer::Ok : Answer::Unavailable;
    }
    Answer remove(const QString &key) override
    {
        return !answers ? Answer::Unavailable : entries.remove(key) ? Answer::Ok : Answer::NotFound;
    }
};

// The fake keyring of the run, emptied and answering at the start of each test.
FakeKeyring &fakeKeyring();

}  // namespace bv::test
