// Where the passes report how far they are through the source.
#pragma once

#include <cstdint>

namespace rizuvor {

class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void setProgressMax(std::int64_t max) = 0;
    virtual void setProgressPosition(std::int64_t position) = 0;
};

class NoProgress : public ProgressSink {
public:
    void setProgressMax(std::int64_t) override {}
    void setProgressPosition(std::int64_t) override {}
};

}  // namespace rizuvor
