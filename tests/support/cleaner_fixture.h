// A file cleaner working in a fresh temporary directory that is also the
// working directory, where its "$.tmp" goes, with a view that records.
#pragma once

#include "file_cleaner.h"
#include "posix_file_system.h"
#include "recording_view.h"
#include "run_state.h"
#include "temp_dir.h"

namespace rizuvor::test {

struct CleanerFixture {
    CleanerFixture() : cwd(dir.path()) {}

    TempDir dir;
    WorkingDirectory cwd;
    PosixFileSystem files;
    RunState state;
    FileCleaner cleaner{files};
    RecordingView view;
};

}  // namespace rizuvor::test
