// A minimal serialisable object and manager for the object and manager tests.
#pragma once

#include <string>
#include <vector>

#include "TAVIoObject.h"
#include "TAVStream.h"

namespace iotest {

// Saves and loads one int; records Free/Releasei calls in an optional log.
class Payload final : public TAVIoObject {
public:
    static Payload* Create(int32_t value = 0, uint32_t cls = 0, int32_t sub = 0,
                           std::vector<std::string>* log = nullptr)
    {
        Payload* p = new Payload();
        p->value = value;
        p->classId = cls;
        p->subType = sub;
        p->log = log;
        return p;
    }

    void Free() override
    {
        if (log) log->push_back("Free");
    }
    void Releasei() override
    {
        if (log) log->push_back("Releasei");
        delete this;
    }
    int SaveDataToStream(TAVStream* s) override
    {
        s->WriteInt(value);
        return 0;
    }
    int LoadDataFromStream(TAVStream* s) override
    {
        value = s->ReadInt();
        ++loads;
        return 0;
    }

    int32_t value = 0;
    int loads = 0;
    std::vector<std::string>* log = nullptr;

private:
    Payload() = default;
};

class Manager final : public TAVFManager {
public:
    static Manager* Create(bool keepNames)
    {
        Manager* m = new Manager();
        m->keepStrNames = keepNames ? 1 : 0;
        return m;
    }

private:
    Manager() = default;
};

}  // namespace iotest
