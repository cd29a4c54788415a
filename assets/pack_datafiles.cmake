# SPDX-License-Identifier: MIT
# Packs the staged pictures into the game's datafiles with Allegro's `dat`.
# Inputs: DAT_TOOL, STAGE (the generator's output), GAME_DIR.
#
# `dat` sorts objects by name on every save, so the staged files carry zero-padded index
# prefixes and object i lands at index i. -s1 drops the GrabberInfo object, which would
# otherwise become an extra last entry. -t is always given: without it a BMP can be taken
# for a font.

function(run_dat)
  execute_process(COMMAND ${DAT_TOOL} ${ARGN} WORKING_DIRECTORY ${work}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "dat ${ARGN} failed (${rc}):\n${out}")
  endif()
endfunction()

# data.dat: true-colour pictures stored at 32 bpp (the game converts them through its palette
# in the 8-bit mode), then the two fonts: a grid image of one range, or a font script (.txt)
# that names the grids of several ranges under ranges/.
set(work ${STAGE}/data)
file(GLOB pictures RELATIVE ${work} ${work}/*.bmp)
file(GLOB fonts RELATIVE ${work} ${work}/*.pcx ${work}/*.txt)
list(LENGTH pictures n_pictures)
list(LENGTH fonts n_fonts)
if(NOT n_pictures EQUAL 83 OR NOT n_fonts EQUAL 2)
  message(FATAL_ERROR "expected 83 pictures and 2 fonts, found ${n_pictures} and ${n_fonts}")
endif()
list(SORT pictures)
file(REMOVE ${STAGE}/data.dat)
run_dat(${STAGE}/data.dat -s1 -t BMP -bpp 32 -a ${pictures})
run_dat(${STAGE}/data.dat -s1 -t FONT -a ${fonts})

# mpdata.dat: the high-colour skin at 32 bpp, the palette skin at 8 bpp with its indices kept.
set(work ${STAGE}/mplayer)
file(REMOVE ${STAGE}/mpdata.dat)
run_dat(${STAGE}/mpdata.dat -s1 -t BMP -bpp 32 -a 000_skin.bmp)
run_dat(${STAGE}/mpdata.dat -s1 -t BMP -bpp 8 -a 001_skin8.pcx)

# Replace the shipped files in one step each, so a failed build never leaves half a datafile.
file(RENAME ${STAGE}/data.dat ${GAME_DIR}/data.dat)
file(RENAME ${STAGE}/mpdata.dat ${GAME_DIR}/mplayer/mpdata.dat)
