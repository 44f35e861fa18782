#include "production/album_workspace.h"

#include "core/data_error.h"
#include "production/made_album_fixture.h"
#include "production/workspace_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace velmora {
namespace {

class AlbumWorkspaceTest : public ::testing::Test {
protected:
    test::MadeAlbumFixture f;
    const WorkspacePaths paths{f.root};
    const QSize picture_size{320, 180};

    // A template folder for every used template, numbered from 1.
    std::vector<WorkspaceTemplate> templates() const {
        std::vector<WorkspaceTemplate> all;
        for (int row = 0; row < int(f.album.used_templates.size()); ++row)
            all.push_back({row + 1, row});
        return all;
    }
    WorkspaceOutcome prepare(const WorkspaceCallbacks& callbacks) {
        return prepare_album_workspace(f.root, paths, f.album, f.catalogue, templates(), picture_size, f.thumbnails,
                                       callbacks);
    }
    // The pictures written into the template folders so far.
    QStringList pictures() const {
        QStringList found;
        for (const WorkspaceTemplate& t : templates())
            for (const QString& name : QDir(paths.template_folder(t.folder_number)).entryList({"*.jpg"}, QDir::Files))
                found.append(QStringLiteral("%1/%2").arg(t.folder_number).arg(name));
        return found;
    }
};

// The pictures are made on two threads; the callbacks, which may run interface events, are
// only ever called on the thread that asked for the workspace.
TEST_F(AlbumWorkspaceTest, MakesEveryTemplatesPicturesAndCallsBackOnlyOnTheCallingThread) {
    f.add_photos(6);
    const int count = int(templates().size());
    ASSERT_GE(count, 3);
    const std::thread::id caller = std::this_thread::get_id();
    int steps = 0, off_thread = 0;
    const WorkspaceCallbacks callbacks{[&] {
                                           off_thread += std::this_thread::get_id() != caller;
                                           return false;
                                       },
                                       [&] {
                                           off_thread += std::this_thread::get_id() != caller;
                                           ++steps;
                                       }};
    ASSERT_EQ(prepare(callbacks), WorkspaceOutcome::Ready);
    EXPECT_EQ(off_thread, 0);
    EXPECT_EQ(steps, 3 * count);
    for (const WorkspaceTemplate& t : templates()) {
        EXPECT_TRUE(QFileInfo::exists(paths.background(t.folder_number))) << t.folder_number;
        EXPECT_GE(QDir(paths.template_folder(t.folder_number)).entryList({"*.jpg"}, QDir::Files).size(), 2)
            << "template " << t.folder_number << " has its background and at least one slot picture";
    }
}

// A stop asked for while the first pictures are made ends both threads before the preparation
// returns: nothing more is written afterwards.
TEST_F(AlbumWorkspaceTest, AStopEndsBothThreadsBeforeTheStoppedPreparationReturns) {
    f.add_photos(12);
    // Asked once a template while folders are made and once while movies are unpacked.
    const int before_pictures = 2 * int(templates().size());
    int asked = 0;
    const WorkspaceCallbacks callbacks{[&] { return ++asked > before_pictures; }, {}};
    ASSERT_EQ(prepare(callbacks), WorkspaceOutcome::Stopped);
    const QStringList when_returned = pictures();
    EXPECT_LT(when_returned.size(), 2 * int(templates().size())) << "stopped long before all pictures were made";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(pictures(), when_returned);
}

// Whichever thread meets the unreadable photo, the preparation fails naming it: each template in
// turn shows a photo that is gone.
TEST_F(AlbumWorkspaceTest, APhotoThatCannotBeReadFailsThePreparationNamingIt) {
    f.add_photos(6);
    for (const WorkspaceTemplate& t : templates()) {
        SCOPED_TRACE(t.used_row);
        const auto slot = std::find_if(f.album.slot_rows.begin(), f.album.slot_rows.end(), [&](const SlotRow& row) {
            return row.used_row == t.used_row && !row.photo_location.isEmpty();
        });
        ASSERT_NE(slot, f.album.slot_rows.end());
        const QString photo = slot->photo_location;
        const QString kept = photo + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(photo, kept));
        QString message;
        try {
            prepare({});
        } catch (const DataError& error) {
            message = error.message();
        }
        EXPECT_TRUE(message.contains(QFileInfo(photo).fileName())) << message.toStdString();
        ASSERT_TRUE(QFile::rename(kept, photo));
    }
}

} // namespace
} // namespace velmora
