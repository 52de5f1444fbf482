// The AI sample snippets. The editor puts one at the top of a program as
// "// description", then "#" and its number directly before the snippet's
// opening brace (a subroutine definition), then an empty line; "#number"
// elsewhere in the program then runs it.
#include "dungeon/ai_samples.h"

const char* const kAiSampleSnippets[kAiSampleCount] = {
    // 10 random move
    "{\r\n\ta=CR; a%100 a<30 a[a=CR; a%8 RRa;][RR;]\t// random move\r\n}",
    // 11 random stop
    "{\r\n\ta=CR; a%100 a<10 a[RS;]\t// random stop\r\n}",
    // 12 attack an enemy in range
    "{\r\n\ta=AA; a[RAa;]\t// attack\r\n}",
    // 13 look for an enemy and attack it
    "{\r\n\ta=A+; a[R+;]\t// auto move\r\n\ta=AA; a[RAa;]\t// attack\r\n\ta=AE; a[A_Xa; b=AM; b[RM;]]\t// auto move "
    "start\r\n}",
    // 14 run away at low HP
    "{\r\n\ta=AI; a=A_Pa; a<25 a[\t// my hp check\r\n\t\ta=AE; a[A_Xa; a=AP; a+4 a%8 RRa;]\t// escape\r\n\t]\r\n}",
    // 15 look for the treasure
    "{\r\n\ta=A+; a[R+;]\t// auto move\r\n\tAQ;\tx[RM;]\t// search & move\r\n}\r\n",
    // 16 go to a friend
    "{\r\n\ta=A+; a[R+;]\t// auto move\r\n\tf=AF; f[\t\t// friend position\r\n\t\tn=AI; A_Xn; x1=x y1=y\t// my "
    "position\r\n\t\tA_Xf; a=CC((x==x1)&&(y==y1)); a[RS;]\t// stop\r\n\t\tb=AM; b[RM;]\t// auto move start\r\n\t]\r\n}",
    // 17 to the friends when many enemies are around, else attack
    "{\r\n\ta=A+; a[R+;]\t// auto move\r\n\tn1=AFN; n2=AEN;\r\n\tn1>n2 n1[\r\n\t\ta=AA; a[RAa;]\t// attack\r\n\t\ta=AE; "
    "a[A_Xa; b=AM; b[RM;]]\t// auto move start\r\n\t][\r\n\t\ta=AF; a[A_Xa; b=AM; b[RM;]]\t// auto move start\r\n\t]\r\n}",
    // 18 a blinking HELP over the actor at low HP: 13 of every 20 ticks
    "{\r\n\ta=MT; a%20 a<13 a[\r\n\t\ta=AI; a=A_Pa; a<30 a[GV\"HELP\";]\t//  text draw\r\n\t]\r\n}",
    // 19 mark every enemy in sight
    "{\r\n\ta=MEA; @:a1 a[\r\n\t\tAD@; x[x-12 y-15 GA50; G128; GA100;]\t// cursor draw\r\n\t@>1 a-1 a]\t// loop\r\n}",
    // 20 attack an enemy on the eight cells around
    "{\r\n\ti=8 n=7 [\r\n\t\tARn; c=MC; c[a=A_Tc; a<1 a[RAc;]]\t// attack\r\n\tn-1 i-1 i]\t// loop\r\n}",
    // 21 a message on arrival, once per actor (w(a marks the actor), in the language in force
    "{\r\n\ta=AI; w(a[.] w(a=1\r\n\tS43; SV2;\r\n\ta=AL; a[GW\"Japanese\";][GW\"English\";]\r\n}",
    // 22 change the music on arrival
    "{\r\n\ta=AI; w(a[.] w(a=1\r\n\tSM4;\t// BGM=4\r\n}",
};
