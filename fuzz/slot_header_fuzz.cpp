// Any bytes as save-slot files behind a fixed save/load screen: the input
// is written as slot 1 and as the slot its first byte names (1 to 30);
// the screen opens in load mode (the search for the latest slot, then its
// page), shows each of its pages, steps and draws a few frames, and opens
// again in save mode.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/text_frames.h"
#include "text/windows/zsv_file.h"

namespace {

// 3 pages of 2 x 5 slots with 16 x 12 thumbnails.
constexpr const char* kDefinition =
    "$CGF=\"<640*10:FF8040\"\r\n#UNT=0,0,64,1\r\n$SVW=\"<64*48:000080\",\"<64*48:008000\",\"\",\"\"\r\n"
    "#SVG=600,10,30,20,30,1,3,20,30,40,-1,-1\r\n#SVR=600,440,30,20,50,50,50,-1,-1\r\n#SVL=10,10,300,90,2,5,0\r\n"
    "#SVP=4,6,16,12\r\n#SVS=0,0,280,80,52,53,-1,-1,54,-1\r\n#SVF=20,20,10,0\r\n#SVN=2,2,12\r\n#SVD=40,20,10,0,10,11\r\n"
    "#SVT=100,40,100,60\r\n$SVX=\"<SIZE=10>\",\"<SIZE=10>\"\r\n#SVU=50,50,13\r\n"
    "#SVQ=200,100,14,20,20,10,0,200,100,15,20,20,10,0,200,100,16,0,0,0,0,200,100,17,0,0,0,0\r\n"
    "#SVO=20,60,40,20,55,55,55,-1,-1,6,20,60,40,20,55,55,55,-1,-1,6,20,60,40,20,55,55,55,-1,-1,6,20,60,40,20,55,"
    "55,55,-1,-1,6\r\n"
    "#SVC=140,60,40,20,56,56,56,-1,-1,4,140,60,40,20,56,56,56,-1,-1,4,140,60,40,20,56,56,56,-1,-1,4,140,60,40,"
    "20,56,56,56,-1,-1,4\r\n#SVV=0,0,57,58\r\n";

class SlotHost : public ZTextHost {
 public:
  ~SlotHost() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string SaveSlotFileName(int slot) override {
    char name[16];
    std::snprintf(name, sizeof name, "S%02d", slot % 100);
    return folder + name;
  }
  std::string folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SlotHost host;
  if (host.folder.empty()) {
    host.folder = (std::filesystem::temp_directory_path() / ("zvn_slot_fuzz_" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(host.folder);
  }
  const int other = size > 0 ? 1 + data[0] % 30 : 1;
  for (int slot : {1, other}) {
    std::ofstream out(host.SaveSlotFileName(slot), std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  TextFuzzInput in;
  in.definition = kDefinition;
  TextFuzzRig rig;
  zvn::SetTextHost(&host);
  FuzzScreen screen;
  {
    ZCellControl cells;
    ZZsvFile file;
    rig.Load(cells, file, in);
    // The screen itself is fixed: only the slot files vary.
    if (!file.IsLoaded()) __builtin_trap();
    file.SetMode(ZZsvFile::kLoad);
    file.StartInput();
    for (int page = 0; page < 3; ++page) file.LoadPage(page);
    file.LoadPage(0);
    // A few frames: the slots' handles step and draw.
    for (int frame = 0; frame < 3; ++frame) {
      file.Update();
      cells.Update();
      screen.Draw(cells);
    }
    file.SetMode(ZZsvFile::kSave);
    screen.Draw(cells);
  }
  zvn::SetTextHost(nullptr);
  for (int slot : {1, other}) std::filesystem::remove(host.SaveSlotFileName(slot));
  return 0;
}
