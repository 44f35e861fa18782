/*
 * Lists the main window's commands and keeps one static table giving each command's button caption
 * and whether it is refused while the preview plays. main_commands() builds the table on its first
 * call and keeps it for the life of the program. info() searches the table linearly by command.
 * The table runs in the order of the command buttons, not the enum's order.
 */
#pragma once

#include <vector>
#include <QString>

namespace velmora {

// The commands of the main window.
enum class MainCommand {
    // Each of the 35 enumerators has a row in main_commands(). An enumerator added here without a
    // row would get the first row from info().
    AddPhotos, AddMusic, AddLyrics, Synchronisation, PictureQuality, Crop, TemplateManagement,
    InsertVideo, TextEffects, PictureEffects, BackgroundPictures,
    MakeVcd, MakeSvcd, MakeDvd, MakeAvi, MakeMov, MakeMp4,
    Settings, PreviewAll, StopPreview,
    FullScreenWindow, EnlargedWindow, DefaultWindow,
    Introduction, Exit,
    // The photo pages: the thumbnail menu and arrows, the large photo's zoom, the photo files.
    FirstPage, PreviousPage, NextPage, LastPage, ViewPhoto, PreviewHint,
    ZoomIn, ZoomOut, ZoomDefault, PhotoFiles,
};

struct MainCommandInfo {
    MainCommand command;
    // Every row in the table has a non-empty caption.
    QString caption;  // the button's caption; empty when the command has no button
    // Only PreviewAll, StopPreview, Introduction and Exit are unguarded, so they stay usable
    // during playback.
    bool guarded;     // refused while the preview plays
};

// Every command with its caption, in the order of the command buttons.
inline const std::vector<MainCommandInfo>& main_commands() {
    // A function-local static, so it is built once, on first use, and its construction is
    // thread-safe under the language's rules.
    static const std::vector<MainCommandInfo> table = {
        {MainCommand::AddPhotos, QStringLiteral("添加照片"), true},
        {MainCommand::AddMusic, QStringLiteral("添加音乐"), true},
        {MainCommand::AddLyrics, QStringLiteral("添加歌词"), true},
        {MainCommand::Crop, QStringLiteral("照片剪裁"), true},
        {MainCommand::TemplateManagement, QStringLiteral("模板管理"), true},
        {MainCommand::BackgroundPictures, QStringLiteral("背景图片"), true},
        {MainCommand::TextEffects, QStringLiteral("文字特效"), true},
        {MainCommand::PictureEffects, QStringLiteral("画面特效"), true},
        {MainCommand::Synchronisation, QStringLiteral("同步效果"), true},
        {MainCommand::PictureQuality, QStringLiteral("画面质量"), true},
        {MainCommand::InsertVideo, QStringLiteral("插入视频"), true},
        {MainCommand::Settings, QStringLiteral("系统设置"), true},
        {MainCommand::MakeVcd, QStringLiteral("VCD"), true},
        {MainCommand::MakeSvcd, QStringLiteral("SVCD"), true},
        {MainCommand::MakeDvd, QStringLiteral("DVD"), true},
        {MainCommand::MakeAvi, QStringLiteral("AVI"), true},
        {MainCommand::MakeMov, QStringLiteral("MOV"), true},
        {MainCommand::MakeMp4, QStringLiteral("MP4"), true},
        {MainCommand::PreviewAll, QStringLiteral(" 播放"), false},
        {MainCommand::StopPreview, QStringLiteral(" 停止"), false},
        {MainCommand::FullScreenWindow, QStringLiteral("全屏窗口"), true},
        {MainCommand::EnlargedWindow, QStringLiteral("放大窗口"), true},
        {MainCommand::DefaultWindow, QStringLiteral("默认窗口"), true},
        {MainCommand::Introduction, QStringLiteral("软件简介"), false},
        {MainCommand::Exit, QStringLiteral("退出文件"), false},
        {MainCommand::FirstPage, QStringLiteral("第一页"), true},
        {MainCommand::PreviousPage, QStringLiteral("上一页"), true},
        {MainCommand::NextPage, QStringLiteral("下一页"), true},
        {MainCommand::LastPage, QStringLiteral("末一页"), true},
        {MainCommand::ViewPhoto, QStringLiteral("查看照片"), true},
        {MainCommand::PreviewHint, QStringLiteral("预览效果"), true},
        {MainCommand::ZoomIn, QStringLiteral("放大"), true},
        {MainCommand::ZoomOut, QStringLiteral("缩小"), true},
        {MainCommand::ZoomDefault, QStringLiteral("默认"), true},
        {MainCommand::PhotoFiles, QStringLiteral("照片文件"), true},
    };
    return table;
}

// Linear search over the 35 rows, which is cheap for lookups made while building the window and
// its hints.
inline const MainCommandInfo& info(MainCommand command) {
    for (const MainCommandInfo& i : main_commands())
        if (i.command == command)
            return i;
    // Reached only for a command without a row; that case quietly yields AddPhotos's entry.
    return main_commands().front();
}

} // namespace velmora
