// The toolkit TT in one include. Its parts, each with a header of its own:
//   TTRandom     shuffles, weighted and single picks, coins, saturating levels (FinNum)
//   TTScene      standard tags, subtree searches by tag and by name, point rotation
//   TTStrings    string, number and colour helpers, spreadsheet codes
//   TTCsv        the CSV dialect; TTCsvFiles: sheets of the data folder and the local download
//   TTScreen     pointer-over-UI, screen tests, sprite and text fitting, animator parameters
//   TTAnimation  authored tween clips, the button guard, repeated sounds
//   TTFades      fades of trees, texts, images and canvas groups; tree recolouring
//   TTMixer      music muffling and the UI sounds switch
// The dialogue walk (WalkDialogue, Walk) lives with the dialogue engine, which sits above us.
#pragma once

#include "framework/toolkit/TTAnimation.h"
#include "framework/toolkit/TTCsv.h"
#include "framework/toolkit/TTCsvFiles.h"
#include "framework/toolkit/TTFades.h"
#include "framework/toolkit/TTMixer.h"
#include "framework/toolkit/TTRandom.h"
#include "framework/toolkit/TTScene.h"
#include "framework/toolkit/TTScreen.h"
#include "framework/toolkit/TTStrings.h"
