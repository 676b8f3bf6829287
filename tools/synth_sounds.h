#pragma once
// The sound synthesiser as a function, for a program that makes its clips itself (a web page
// synthesises them at start instead of downloading them). Takes slime_synth's command line.
int SynthesizeSounds(int argc, char** argv);
