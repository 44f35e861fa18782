#pragma once

namespace velmora {

// Makes the allocator give blocks of a megabyte and more back to the system as soon as they are
// freed. Call once at the start of a program, before its threads start.
//
// The album passes large pictures through memory one after another: decoded photos, template
// pictures, effect frames. The allocator's default serves such a block from its heap once a
// block of its size was freed, and a heap only shrinks from its end, so every transient
// picture leaves its pages behind and the program grows by hundreds of megabytes it no longer
// uses. The pictures made for every frame come from pools (PicturePool, the video frames'
// buffer pool), so giving blocks back costs no page faults frame by frame.
void release_large_blocks_when_freed();

} // namespace velmora
