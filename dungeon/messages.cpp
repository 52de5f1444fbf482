// The message slots, defined here below all their readers (dungeon play and
// the game shell), each holding its Japanese text from the program's first
// instruction, so that a box shown before any start-up step has its text. The
// game shell's language switch (shell/messages.h) points them at the texts of
// the language in force. The help pages, the game hints and the MQ language
// reference are written in data/texts/ (dungeon/data_texts.h).
#include "dungeon/messages.h"

#include "dungeon/data_texts.h"

namespace {

// Holds the Japanese texts as constants private to this file, then defines the public slots that
// point at them. Readers go through a slot, so changing the language only means storing other
// pointers, and the constants stay as they are. A slot carries neither a length nor its format
// arguments: a replacement needs the same number of entries in the same order, with the same
// printf conversions in each. The $ codes are not conversions and pass through printf unchanged.
const char* const kJaAchievementBanner = "★ $0%s$- ★\n\n 実績を記録しました！";
// The adjacent literals join into one text, and each \n starts a new line of it. The file names
// quoted here have to agree with the files the programming mode uses.
const char* const kJaProgrammingNote =
    "$0Kestrel言語プログラミングモード$-です\n"
    "プログラムは、ゲームのフォルダにある「Kestrel.txt」に書きます\n"
    "エディタで編集して「Save and Play」を押すと、保存して実行します\n"
    "命令の説明は、エディタの「HELP」ボタンで見られます\n"
    "（使える命令は C, D, G, K, S。 描いた絵は GF で画面に表示されます）\n"
    "エラーの位置は、前処理後の「tmp_Kestrel.txt.txt」で確認できます";
// Entry 0 is shown as it stands; entry 1 takes one int, the number of achievements.
const char* const kJaAchievementScreen[2] = {"まだ１つも実績を解放していません！", "（獲得数=$0%d$-）"};
// The position in this list is the achievement's number, and it does not follow the thresholds
// throughout. The SSS counts 10 to 60 stand at 19 to 24 (40 is entry 22), but 99 stands last, at
// 28, after the daily ones. A new name inserted in the middle would shift the names after it. With
// fewer than 29 texts the compiler fills the rest with null pointers without an error.
const char* const kJaAchievementNames[29] = {
    "初勝利",
    "HARDモードを1回クリア",
    "Webランキングに登録",
    "Webランキングで3位以内に入る",
    "迷宮をアップロード",
    "迷宮をダウンロード",
    "ダウンロードした迷宮をプレイ",
    "スライムを設置",
    "ゴーレムを設置",
    "デビルを設置",
    "ドラゴンを設置",
    "剣聖を作成",
    "勇者を作成",
    "スピリアルナイトを作成",
    "ゲームクリア",
    "第二形態に変身",
    "第三形態に変身",
    "27個のアイテム（装備）を獲得",
    "SSSを1個獲得",
    "SSSを10個獲得",
    "SSSを20個獲得",
    "SSSを30個獲得",
    "SSSを40個獲得",
    "SSSを50個獲得",
    "SSSを60個獲得",
    "デイリー迷宮で初勝利",
    "前日のデイリーランキングで3位以内を10回獲得",
    "前日のデイリーランキングで1位を3回獲得",
    "SSSを99個獲得",
};
// Entry 0 needs the item name. Entry 1 takes no argument and is the question RunGameMenu asks
// before it leaves a battle.
const char* const kJaBattle[2] = {
    "現在の装備「$0%s$-」では魔法を使えません！",
    "戦闘を終了して迷宮選択画面へ戻ります！\nよろしいですか？",
};
// The index is not the form's number: entry 0 says that the second form has become possible, entry
// 1 announces the change to it, and entry 2 the change to the third.
const char* const kJaQueenForms[3] = {
    "女王は「$0第二形態$-」へ変身できるようになりました！",
    "女王が「$0第二形態$-」へ変身しました！",
    "女王が「$0第三形態$-」へ変身しました！",
};
// Entries 1, 3 and 7 take one string and entry 9 takes one int, the rank; the others take nothing.
// A reader that formats an entry has to pass the argument of that very entry.
const char* const kJaNet[11] = {
    "インターネットへの接続に失敗しました・・・",
    "Web登録名「%s」\nこの名前で登録します。よろしいですか？",
    "登録名の確認",
    "[ $0%s$- ]をダウンロードしました！\n続けてダウンロードしますか？",
    "他のプレイヤーが作成したダンジョンデータを、ダウンロードしますか？",
    "ダンジョンデータが見つかりません！",
    "ダンジョンデータを読み込めません！",
    "[ $0%s$- ]を削除します！\nよろしいですか？",
    "日付が変わりました。 新しい迷宮を生成します",
    "おめでとうございます！　前日のランキングで $0%d$-位になりました！",
    "前日のランキング",
};
// The goal's bit number is the index: bit 8 (0x100) is the killing of a dragon, bit 10 a normal
// hit on the queen. Reordering the texts would label the goals wrongly.
const char* const kJaHumanGoals[11] = {
    "宝を獲得",     "敵を殺す",     "通常攻撃命中", "魔法攻撃命中",
    "味方を回復",   "攻撃を避ける", "罠を避ける",   "レベルアップ",
    "ドラゴンを殺す", "女王に攻撃される（魔法も可）", "女王に通常攻撃命中",
};
// An array of one, because its slot has the type of a list and is read by index.
const char* const kJaSupportedDevices[1] = {"※対応デバイス … マウス、 キーボード、 コントローラ"};
// Each entry but the last starts with a coloured-code pair around its English label; in all four
// the Japanese label follows on a second line.
const char* const kJaHelpMenu[4] = {
    "$0Operation manual$-\n（操作説明）",
    "$2Human happiness$-\n（人間の幸福条件）",
    "$3Game Hints$-\n（ゲームヒント）",
    "MQ Language Help\n（MQ言語説明）",
};
const char* const kJaManualMenu[3] = {"戦闘時の操作", "迷宮作成時の操作", "人間作成時の操作"};
// Entries 2 to 5 are pairs, up then down, first for the level and then for the healing items. In
// "$01" the code is $0 alone, and the 1 belongs to the text, "up by 1", as the plain "1" of the
// down entries shows.
const char* const kJaHumanToolMenu[7] = {
    "$1全人間消去$-",
    "全人間の思考プログラムをデフォルトに戻す",
    "全人間の$0レベル$-を$01アップ$-",
    "全人間の$0レベル$-を1ダウン",
    "全人間の$3回復薬$-を$01アップ$-",
    "全人間の$3回復薬$-を1ダウン",
    "$2設定終了 （BACK）$-",
};
const char* const kJaConfirmDeleteAllHumans = "全ての人間を消去します！\nよろしいですか？";
const char* const kJaConfirmResetAllAi = "全ての人間の思考プログラムをデフォルトに戻します！\nよろしいですか？";
// The int comes before the string. printf takes its arguments by position, so a translation that
// put %s first would read the number as a pointer.
const char* const kJaConfirmDeleteHuman = "No.%d %s\nこの人間を消去しますか？";
// Indexed by the invader kind less 12: kind 12 is entry 0, Fighter, and kind 25 is entry 13,
// Spirial Knight. CheckHumanBlock refuses other classes in loaded rows, apart from 0 for an empty
// row, which has no name here.
const char* const kJaClassNames[14] = {
    "Fighter", "Knight", "Monk",     "Great Monk",   "Rogue",      "Ninja",         "Fire Ninja",
    "Priest",  "Wizard", "Witch",    "Valkyrie",     "Sword Master", "Brave Hero", "Spirial Knight",
};
// Runs parallel to kJaClassNames, so both need the same order: kind 18 gives entry 6 in each, the
// Fire Ninja and the text on gunpowder.
const char* const kJaClassDescriptions[14] = {
    "剣で戦う戦士。 攻撃と守りのバランスが良い",
    "重い鎧をまとった騎士。 打たれ強く、簡単には倒れない",
    "拳で戦う修行僧。 動きが素早い",
    "修行を極めた武闘家。 素早く、攻撃も鋭い",
    "宝を狙う盗賊。 仲間の後ろに隠れ、危なくなると逃げ出す",
    "影に潜む忍者。 仲間と動き、敵の位置を探し当てる",
    "火薬を操る忍者。 倒されると爆発し、周りの罠を吹き飛ばす",
    "神に仕える僧侶。 魔法で自分や仲間の傷を癒やす",
    "強力な攻撃魔法を操る魔法使い。 危なくなると逃げ出す",
    "素早く動き回り、魔法で攻撃する魔女。 危なくなると逃げ出す",
    "宙を舞う戦乙女。 強い力で戦い、仲間の傷を癒やす",
    "剣の道を極めた剣聖。 鋭い剣で敵を斬り伏せる",
    "選ばれし勇者。 剣も魔法も使いこなし、仲間を癒やす",
    "迷宮王の宿敵。 迷宮の底まで敵を追い詰める古の騎士",
};
const char* const kJaHappinessNote = " ※人間は、目標を達成すると$0幸福度$-が上がり、殺した時のGhost値が増える";
const char* const kJaEquipmentFormat = "装備品 : %s";
const char* const kJaGoalCaption = "$0目標（幸福条件）：$-";
const char* const kJaHealItemsFormat = "回復アイテム %d";
// The line break puts the program's label below the caption.
const char* const kJaAiFormat = "＜AI（MQ言語）＞\n%s";
const char* const kJaWaitTimeFormat = "出現までの時間 %d";
// RunGameMenu acts on the result by number, 1 for settings, 2 for achievements, 3 for help, and
// treats what is above as Back. The order of the entries is therefore tied to that code.
const char* const kJaGameMenu[4] = {"System Settings", "$5Achievements$-", "$3Help$-", "$2Back$-"};
// ReturnToTitle(n) shows entry n - 1: 1 warns that nothing is saved, 2 asks plainly, and 0 asks
// nothing. A greater n would read past the array.
const char* const kJaReturnToTitle[2] = {
    "セーブせずにタイトル画面へ戻ります\nよろしいですか？",
    "タイトル画面へ戻ります\nよろしいですか？",
};
// The entries do not follow the difficulties: 1 is for EASY cleared, 2 for HARD and 3 for NORMAL.
// A comma ends each tip; if one were lost, two tips would run together, the later ones would move
// up, and the last entry would be null.
const char* const kJaSelectTips[6] = {
    "$0迷宮選択画面$-へようこそ！\n"
    "ここでは、人間共を迎え撃つ迷宮と難易度を選びます\n"
    "まずは「Tutorial Dungeon」の$0EASY$-から始めましょう\n"
    "（方向キーやマウスで選び、クリックかEnterで決定）",
    "EASYクリアおめでとうございます！\n"
    "次は難易度$0NORMAL$-に挑戦できます\n"
    "クリアするごとに、新しい罠や装備が手に入ります",
    "HARDクリア、見事です！\n"
    "次の迷宮へ進めるようになりました\n"
    "右の矢印（右キー）で迷宮を切り替えられます",
    "NORMALクリアおめでとうございます！\n"
    "この迷宮を$0HARD$-でクリアすると、次の迷宮へ進めます\n"
    "クリアした迷宮には、何度でも挑戦できます",
    "2番目以降の迷宮は、$0NORMAL$-か$0HARD$-をクリアすると\n"
    "次の迷宮へ進めます\n"
    "良いスコアを出すと、高い評価（最高はSSS）が付きます",
    "$4デイリー迷宮$-は、毎日違う迷宮が自動で作られます\n"
    "難易度はNORMAL。 何度でも挑戦でき、\n"
    "その日の最高スコアがWebランキングに登録されます",
};
// These tips state rules of play in words, such as 1 Ghost for a spell and victory when TIME
// reaches 0. A change of such a rule has to be made here as well.
const char* const kJaBattleTips[3] = {
    "$0戦闘開始！$-\n"
    "人間共は地上から入口を通って侵攻してきます\n"
    "右上の時間（TIME）が0になるまで、宝を守り抜きましょう",
    "$0女王ヴェネディア$-を操作して戦います\n"
    "マウスの左ボタンを押している間、ポインタの方へ歩き、\n"
    "右ボタンで魔法を撃ちます（Ghostを1消費）\n"
    "立ち止まっていると、隣の人間を自動で攻撃します",
    "宝箱が全て盗まれるか、女王が倒されると負けです\n"
    "人間を全滅させれば、時間が残っていても勝利です\n"
    "（Tabキーで一時停止、F1キーでヘルプ）",
};
// Entries 3 and 4 belong to the Fire and Ice dungeons. What they say of burning and freezing is
// repeated in entry 3 of kJaDungeonSettingsTips, so the two have to be changed together.
const char* const kJaTutorialHints[6] = {
    "罠は、人間が近づくと自動で動きます\n"
    "罠が動いた後は、次に動けるまで少し時間がかかります\n"
    "罠と女王の攻撃を組み合わせて戦いましょう",
    "$0Zキー$-（マウスの中ボタン）で、女王の隣にゾンビを呼び出せます\n"
    "呼び出せる数は、右上のZOMBIEに表示されています",
    "魔法を撃つたびに$0Ghost$-が減ります\n"
    "Ghostは罠の設置にも使う大切な力。 右上の表示に注意しましょう\n"
    "人間を倒すと、Ghostが手に入ります",
    "ここは$1Fire$-の迷宮です\n"
    "炎で$1炎上$-しやすく、冷気で凍りにくくなっています",
    "ここは$3Ice$-の迷宮です\n"
    "冷気で$3冷凍$-しやすく、炎で燃えにくくなっています",
    "女王のHPが減ってきたら、立ち止まって回復しましょう\n"
    "何もせずに立っていると、HPが少しずつ回復します",
};
const char* const kJaNewHumanFormat = "新たな人間「$0%s$-」が侵攻してきた！";
const char* const kJaBuildMenu[6] = {
    "$0戦闘開始$-",
    "1つ前の迷宮に戻す （Ctrl+Zと同じ処理）",
    "前回の迷宮設定を復元",
    "$1迷宮を初期化$-",
    "デイリーランキングを表示",
    "$2前の画面へ戻る （BACK）$-",
};
// The item name is the only argument; the doubled \n leaves an empty line between the question and
// it.
const char* const kJaConfirmStartBattle = "戦闘を開始します！\nよろしいですか？\n\n現在の装備「$0%s$-」";
const char* const kJaNoHumans = "人間が設定されていません！\n下のアイコンから人間設定画面へ進んでください";
const char* const kJaNoTreasure = "宝が設置されていません！\n迷宮内に1個以上の宝箱を設置してください";
const char* const kJaEntrancesNotConnected =
    "入口同士が繋がっていません！\n複数の入り口がある場合、それらを迷宮内で繋げる必要があります";
// Takes two ints, x and then y, the order in which the player reads the position.
const char* const kJaUnreachableChest = "(%d,%d)の位置に取れない宝箱が存在します！\n壁を掘るか、宝の位置を変えてください";
const char* const kJaNotEnoughGhost = "Ghostが足りません！";
// Buttons 2..16 are formatted with the trap name (empty for dig and wall),
// the Ghost cost, the power and the charge figure; 17 with the item name; 20
// with the queen's name, HP, attack, defence, speed, Ghost, magic attack and
// defence, then her item's name, attack, defence, magic level, element and
// magic defence; 21 to 27 with a kind's name, HP, attack, defence, speed, MP,
// magic attack and defence; 28 with the number of humans. A box starts at its
// button's left edge: the tool texts stay within 190 pixels, the width left
// beside the last tool button.
const char* const kJaBuildTooltips[35] = {
    "メニュー",
    "戦闘開始",
    "穴掘り%s\n壁を掘って通路にする\nGhost %d",
    "壁%s\n通路を埋めて壁にする\nGhost %d",
    "$0%s$-（壁の罠）\n前方5マスに矢を放つ\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-（壁の罠）\n前の人間を槍で突く\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-（壁の罠）\n前の人間を遠くへ\n押し飛ばす\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-（壁の罠）\n棘の壁で突き飛ばす\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n回りながら3マス先まで\n炎を吹く\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n近くの人間を引き寄せる\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n踏んだ人間を挟んで\nその場に捕らえる\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n踏んだ人間を跳ね飛ばす\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n踏んだ人間を槍で貫く\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n踏んだ人間のMPを奪う\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n踏むと爆発して周りを\n吹き飛ばす\nGhost %d\n威力 %d　間隔 %d",
    "$0%s$-\n装備を入れて置く\n全て盗まれると負け\nGhost %d（回復薬）",
    "$0%s$-\n近くの人間を凍らせる\nGhost %d\n威力 %d　間隔 %d",
    "女王の装備 : %s",
    "戻る",
    "入口の設置",
    ("$0%s$-（女王の移動）\nHP %d　攻撃 %d　防御 %d　速さ %d\nGhost %d　魔攻 %d　魔防 %d\n"
     "装備「%s」\n攻撃 %d　防御 %d　魔法Lv %d　属性 %s　魔防 %d"),  // one text over two lines
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "$0%s$-（魔物の設置）\nHP %d　攻撃 %d　防御 %d　速さ %d\nMP %d　魔攻 %d　魔防 %d",
    "人間設定（現在 %d 人）",
    "迷宮設定",
    "名前を付けて迷宮を保存",
    "ヘルプ",
    "迷宮をアップロード",
    "",
    "",
};
// Entry 3 is formatted with the name of the wall arrow twice.
const char* const kJaBuildHints[10] = {
    "戦闘の前に、迷宮へ$0罠$-を仕掛けましょう\n"
    "下のツールバーで罠を選び、迷宮の中をクリックすると設置できます\n"
    "設置には$0Ghost$-を使います（残りは右上に表示）",
    "迷宮を作り変えて、人間共を迎え撃ちましょう\n"
    "穴を掘って道を作り、壁で道をふさぐこともできます",
    "準備ができたら、上の$0戦闘開始ボタン$-をクリック！",
    "新しい罠「$0%s$-」が使えるようになりました！\n"
    "「%s」は壁の罠です。 通路に面した壁に設置し、\n"
    "矢を撃つ向きを選んでください",
    "新しい装備が手に入りました！\n"
    "右下の$0装備ボタン$-から、女王の装備を変更できます",
    "宝箱には、回復薬以外の装備も入れられます\n"
    "装備を入れた宝箱は、Ghostを使わずに設置できます\n"
    "ただし、盗まれた装備は戻ってきません",
    "設置した罠や宝箱をもう一度クリックすると、取り外せます\n"
    "使ったGhostも戻ってきます",
    "右上の$0MENU$-から、ゲームメニューを開けます\n"
    "獲得した実績（Achievements）や設定を確認できます",
    "$0F1キー$-でヘルプメニューを開けます\n"
    "操作の説明や、人間の幸福条件、ゲームヒントを確認できます",
    "この場所は、罠を仕掛けるのにおすすめです！",
};
// Only entries 2 and 5 are formats: 2 takes the name of the dungeon file and 5 the item name.
// Entries 3 and 4 report how an upload ended, and 5 and 6 refuse an item, so they ask nothing
// despite the array's name.
const char* const kJaBuildQuestions[7] = {
    "迷宮選択画面へ戻ります！\n$1（現在の迷宮設定は破棄されます）$-\nよろしいですか？",
    "前回の迷宮設定を復元しますか？",
    "現在の迷宮をサーバーへ転送します！\n（他の人が、自由にダウンロードできるようになります）\nよろしいですか？\n\n[ DG-File = $0%s$- ]",
    "サーバーへのアップロードに失敗しました・・・",
    "迷宮データのアップロードに成功しました！",
    "＜武器の使用制限＞\n現在の装備「$0%s$-」は、この迷宮では使用できません！",
    "この装備は、この迷宮では使用できません！",
};
const char* const kJaTreasureStolenFormat = "宝箱の「%s」が盗まれた！";
const char* const kJaAllTreasureStolen = "宝箱がすべて盗まれた……";
// Indexed by the trap kind less 3: kind 3 is entry 0, the wall arrow, and kind 14 is entry 11, the
// chest, which agrees with kChestKind in the load check. The trap buttons in kJaBuildTooltips keep
// the same order four places on, so the chest is button 15. Kind 0, no trap, has no name and must
// not be looked up.
const char* const kJaTrapNames[13] = {"壁矢", "壁槍", "押し壁", "棘押し", "火炎放射", "磁力", "人挟み",
                                      "跳ね床", "床槍", "MP吸収", "地雷", "宝箱", "冷化石"};
// Entry 0 is for invaders wiped out, entry 1 for invaders who withdrew.
const char* const kJaVictory[2] = {
    "$0侵攻してきた人間共を殲滅しました！　我々魔族の勝利です！$-",
    "侵攻してきた人間共が撤退しました！　我々魔族の勝利です！",
};
// Entries 2 to 4 begin with two line breaks, which set them apart as a new paragraph below any
// text before them. Entries 1 to 4 take one name, entry 5 takes the number of achievements and
// then the item name, and 0 and 6 take nothing.
const char* const kJaRewards[7] = {
    "タイトルメニューから、「$0迷宮制作モード$-」や「$0デイリー迷宮$-」等が選択可能になりました！",
    "新たな装備「$0%s$-」が使用可能になりました！\n女王に装備したり、宝箱に入れたりできます",
    "\n\n新たな魔物「$0%s$-」が使用可能になりました！\n迷宮制作モードで設置できます",
    "\n\n新トラップ「$0%s$-」が使用可能になりました！\n戦闘前に迷宮へ設置できます",
    "\n\n新たな人間「$0%s$-」が使用可能になりました！\n迷宮制作モードで配置できます",
    "実績を%d以上達成したことにより、\n新たな装備「$0%s$-」が使用可能になりました！",
    "第二形態終了後、「$0第三形態$-」への変身が可能になりました！",
};
// Entries 0 and 1 ask whether to try again, after a win on time and otherwise; entry 2 only
// congratulates and has no question to answer.
const char* const kJaRetry[3] = {
    "時間切れで一応勝利しましたが、もう一度挑戦しますか？\n（迷宮設定を復元できます）",
    "もう一度挑戦しますか？\n（迷宮設定を復元できます）",
    "ゲームクリアおめでとうございます！\n通常モードに新たな迷宮を追加しましたので、是非挑戦してみてください",
};
const char* const kJaConfirmReplaceChest = "この装備は迷宮内の宝箱に入っています！\n宝箱から取り出しますか？";
const char* const kJaConfirmEquipFromChest = "「$0%s$-」は迷宮内の宝箱に入っています！\n宝箱から取り出して装備しますか？";
// In order: remaining time, zombies, Ghost and dungeon type. The line breaks are part of the text,
// so a longer translation needs its own.
const char* const kJaDungeonSettingsTips[4] = {
    "残り時間。 クリア時のスコアに影響\n0になると人間達が侵攻を諦め、魔族の勝利となる\n（Ctrl + 左右キーで、1秒ずつ変更）",
    "戦闘中、Zキーでゾンビを生成できる数",
    "壁や罠の設置、戦闘中の魔法使用回数に影響\n但し、迷宮制作モードでは、壁や罠を設置しても消費されない\n（Ctrl + 左右キーで、1ずつ変更）",
    "迷宮の種類を選択\nStone … 通常の迷宮\nFire … 溶岩の迷宮（炎上効果大、冷凍効果弱）\nIce … 氷の迷宮（炎上効果弱、冷凍効果大）",
};
const char* const kJaConfirmResetSource = "ソースを初期状態に戻しますか？";
const char* const kJaChooseDgFile = "使用するDGファイルを選んでください";
const char* const kJaSourceTooLong = "ソースコードが長すぎます！ (最大文字数=%d)";
const char* const kJaSampleAdded = "以降、#%d で処理を実行できます";
const char* const kJaCannotAddSource = "これ以上、ソースを追加できません！";
// Entry order is the order of the choices, so a translation must not sort them anew.
const char* const kJaTitleMenu[6] = {
    "$0Game Start$-\n（ゲーム開始）",
    "$2Dungeon Edit & Play$-\n（迷宮制作＆プレイ）",
    "$5Dungeon Download & Play$-\n（迷宮をダウンロード＆プレイ）",
    "$4Challenge Daily Dungeon$-\n（毎日変わるデイリー迷宮に挑戦）",
    "Kestrel Language Programming\n（Kestrel言語プログラミングへ）",
    "$1Exit$-\n（ゲーム終了）",
};
// Indexed by the actor kind less 1: the queen, kind 1, is entry 0 and the dragon, kind 8, entry 7.
// Invaders have their names in kJaClassNames from kind 12 on; kinds 9 to 11 are in neither table.
const char* const kJaKindNames[8] = {"ヴェネディア", "ゾンビ", "スライムの子供", "バット",
                                     "イビルアイ",   "ゴーレム", "デビル",         "ドラゴン"};
// Entry 0 accepts the offer, entry 1 declines it.
const char* const kJaPrologueChoice[2] = {"よかろう。 では貴様の身体を使わせてもらう", "断る"};
// These are descriptions for the player, not program source; the position is what links one to its
// sample.
const char* const kJaAiSamples[13] = {
    "ランダム移動",
    "ランダム停止",
    "攻撃範囲に敵がいれば攻撃、そうでなければパス",
    "敵を探して攻撃。視界に敵がいなければパス",
    "HPが少なくなったら逃げる",
    "宝を探す",
    "味方の方へ向かう。いなければパス",
    "周囲の敵数が多い時は味方の方へ、そうでなければ敵を攻撃",
    "自身のHPが少なくなったら、HELPの文字を点滅表示",
    "視界内の全ての敵に印をつける",
    "周囲1マスに敵がいたら攻撃",
    "登場時に文章を表示",
    "登場時に曲変え",
};
// SaveGameWithConfirm shows this only outside Edit & Play, where a save goes to a dungeon file
// instead.
const char* const kJaConfirmSave = "ゲームデータを$5セーブ$-します！\nよろしいですか？";
const char* const kJaConfirmLoad = "ゲームデータを$2ロード$-します！\nよろしいですか？";
const char* const kJaConfirmQuit = "MorvaneⅡを終了します！\nよろしいですか？";

}  // namespace

// The pointer can be reassigned while the text it points to is const. The name has external
// linkage, unlike the constants above.
const char* gMsgAchievementBanner = kJaAchievementBanner;
const char* gMsgProgrammingNote = kJaProgrammingNote;
// A list slot holds the address of the first entry, so one store changes all texts of the list at
// once.
const char* const* gMsgAchievementScreen = kJaAchievementScreen;
const char* const* gMsgAchievementNames = kJaAchievementNames;
const char* const* gMsgBattle = kJaBattle;
const char* const* gMsgQueenForms = kJaQueenForms;
const char* const* gMsgNet = kJaNet;
// This slot and the help page slots point at lists from data_texts.h. Their end is the "" entry,
// not a count, so a replacement without it would be read past its last page.
const char* const* gMsgGameHints = kJaGameHints;
const char* gMsgScriptHelp = kJaScriptHelp;
const char* const* gMsgHumanGoals = kJaHumanGoals;
const char* const* gMsgHelpBattle = kJaHelpBattle;
const char* const* gMsgSupportedDevices = kJaSupportedDevices;
const char* const* gMsgHelpMenu = kJaHelpMenu;
const char* const* gMsgHelpBuild = kJaHelpBuild;
const char* const* gMsgHelpHumans = kJaHelpHumans;
const char* const* gMsgManualMenu = kJaManualMenu;
const char* const* gMsgHumanToolMenu = kJaHumanToolMenu;
const char* gMsgConfirmDeleteAllHumans = kJaConfirmDeleteAllHumans;
const char* gMsgConfirmResetAllAi = kJaConfirmResetAllAi;
const char* gMsgConfirmDeleteHuman = kJaConfirmDeleteHuman;
const char* const* gMsgClassNames = kJaClassNames;
const char* const* gMsgClassDescriptions = kJaClassDescriptions;
const char* gMsgHappinessNote = kJaHappinessNote;
const char* gMsgEquipmentFormat = kJaEquipmentFormat;
const char* gMsgGoalCaption = kJaGoalCaption;
const char* gMsgHealItemsFormat = kJaHealItemsFormat;
const char* gMsgAiFormat = kJaAiFormat;
const char* gMsgWaitTimeFormat = kJaWaitTimeFormat;
// RunGameMenu passes this slot on with a fixed count of 4.
const char* const* gMsgGameMenu = kJaGameMenu;
const char* const* gMsgReturnToTitle = kJaReturnToTitle;
const char* const* gMsgSelectTips = kJaSelectTips;
const char* const* gMsgBattleTips = kJaBattleTips;
const char* const* gMsgTutorialHints = kJaTutorialHints;
const char* gMsgNewHumanFormat = kJaNewHumanFormat;
const char* const* gMsgBuildMenu = kJaBuildMenu;
const char* gMsgConfirmStartBattle = kJaConfirmStartBattle;
const char* gMsgNoHumans = kJaNoHumans;
const char* gMsgNoTreasure = kJaNoTreasure;
const char* gMsgEntrancesNotConnected = kJaEntrancesNotConnected;
const char* gMsgUnreachableChest = kJaUnreachableChest;
const char* gMsgNotEnoughGhost = kJaNotEnoughGhost;
// The two empty texts at the end keep indices 33 and 34 valid, so a translation needs them too.
const char* const* gMsgBuildTooltips = kJaBuildTooltips;
const char* const* gMsgBuildHints = kJaBuildHints;
const char* const* gMsgBuildQuestions = kJaBuildQuestions;
const char* gMsgTreasureStolenFormat = kJaTreasureStolenFormat;
const char* gMsgAllTreasureStolen = kJaAllTreasureStolen;
const char* const* gMsgTrapNames = kJaTrapNames;
const char* const* gMsgVictory = kJaVictory;
const char* const* gMsgRewards = kJaRewards;
const char* const* gMsgRetry = kJaRetry;
const char* gMsgConfirmReplaceChest = kJaConfirmReplaceChest;
const char* gMsgConfirmEquipFromChest = kJaConfirmEquipFromChest;
const char* const* gMsgDungeonSettingsTips = kJaDungeonSettingsTips;
const char* gMsgConfirmResetSource = kJaConfirmResetSource;
const char* gMsgChooseDgFile = kJaChooseDgFile;
const char* gMsgSourceTooLong = kJaSourceTooLong;
const char* gMsgSampleAdded = kJaSampleAdded;
const char* gMsgCannotAddSource = kJaCannotAddSource;
const char* const* gMsgTitleMenu = kJaTitleMenu;
const char* const* gMsgKindNames = kJaKindNames;
const char* const* gMsgPrologueChoice = kJaPrologueChoice;
const char* const* gMsgAiSamples = kJaAiSamples;
const char* gMsgConfirmSave = kJaConfirmSave;
const char* gMsgConfirmLoad = kJaConfirmLoad;
const char* gMsgConfirmQuit = kJaConfirmQuit;
